#include "graphics.h"

#include <QGuiApplication>
#include <QPalette>

QColor ColorToQColor(TColor color)
{
    switch (color) {
    case Graphics::clWindowText:
        return QGuiApplication::palette().color(QPalette::WindowText);
    case Graphics::clBtnFace:
        return QGuiApplication::palette().color(QPalette::Button);
    default:
        const int rgb = int(color);
        return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    }
}

TFont::TFont(QObject *owner) : QObject(owner) { }

void TFont::setName(const QString &name)
{
    name_ = name;
    emit changed();
}

void TFont::setHeight(int height)
{
    height_ = height;
    emit changed();
}

void TFont::setColor(TColor color)
{
    color_ = color;
    emit changed();
}

// A negative height is the character height alone, which is what Qt's pixel size means.
QFont TFont::toQFont() const
{
    QFont font(name_);
    font.setPixelSize(qMax(1, qAbs(height_)));
    return font;
}

TPicture::TPicture(QObject *owner) : QObject(owner) { }

void TPicture::setGraphic(TGraphic *graphic)
{
    if (graphic == graphic_)
        return;
    delete graphic_;
    graphic_ = graphic;
    if (graphic_) {
        graphic_->setParent(this);
        connect(graphic_, &TGraphic::changed, this, &TPicture::changed);
    }
    emit changed();
}
