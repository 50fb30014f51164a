#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPainter>

namespace Graphics {
Q_NAMESPACE

// 24-bit RGB with red in the low byte; negative values name system colours.
enum TColor : int {
    clBlue = 0xFF0000,
    clWindowText = int(0xFF000008),
    clBtnFace = int(0xFF00000F),
};
Q_ENUM_NS(TColor)

} // namespace Graphics

using Graphics::TColor;

QColor ColorToQColor(TColor color);

// A control's font. Height is a negative pixel count of the character
// height, without internal leading.
class TFont : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ name WRITE setName)
    Q_PROPERTY(int Height READ height WRITE setHeight)
    Q_PROPERTY(Graphics::TColor Color READ color WRITE setColor)

public:
    explicit TFont(QObject *owner);

    QString name() const { return name_; }
    void setName(const QString &name);
    int height() const { return height_; }
    void setHeight(int height);
    TColor color() const { return color_; }
    void setColor(TColor color);

    QFont toQFont() const;

signals:
    void changed();

private:
    QString name_ = QStringLiteral("Tahoma");
    int height_ = -11;
    TColor color_ = Graphics::clWindowText;
};

// A decoded picture that can draw itself.
class TGraphic : public QObject
{
    Q_OBJECT

public:
    virtual void loadFromData(const QByteArray &data) = 0;
    virtual QSize size() const = 0;
    virtual void draw(QPainter &painter, QPoint topLeft) = 0;

    // Whether the picture's transparent parts let what lies behind show through.
    bool transparent() const { return transparent_; }
    virtual void setTransparent(bool transparent) { transparent_ = transparent; }

signals:
    // The picture's look has changed and its control should repaint the area, in
    // the picture's coordinates. An empty area means the picture may be another one
    // altogether, of another size.
    void changed(QRect area = QRect());

private:
    bool transparent_ = false;
};

// Holds a control's graphic, whatever its class.
class TPicture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TGraphic *Graphic READ graphic WRITE setGraphic)

public:
    explicit TPicture(QObject *owner);

    TGraphic *graphic() const { return graphic_; }
    // Takes ownership.
    void setGraphic(TGraphic *graphic);

signals:
    void changed(QRect area = QRect());

private:
    TGraphic *graphic_ = nullptr;
};
