// Draws the running-man animation shown by the countdown clock and writes it as a looping GIF.
//
// Every scene is painted in full with QPainter, reduced to a fixed palette, and the GIF then
// stores the first scene whole and each later one as the pixels that changed since the scene
// before it. The runner is posed through joint angles so that all ten drawings share the same
// body.
//
// Usage: make_running_man <output.gif>

#include "gifwriter.h"
#include "running_man_design.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTransform>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace RunningManDesign;

namespace Colour {
constexpr QRgb Black = RunningManDesign::Black;
constexpr QRgb Background = BackgroundColour;
constexpr QRgb Skin = 0xfffdbb9b;
constexpr QRgb SkinShade = 0xffdc9c7c;
constexpr QRgb Hair = 0xff3a2618;
constexpr QRgb HairShine = 0xff6e4b32;
constexpr QRgb Trim = 0xff5a5a5a;
constexpr QRgb Mouth = 0xff96322d;
constexpr QRgb ShoeBrown = 0xff8b572a;
constexpr QRgb ShoeBrownShade = 0xff69401e;
constexpr QRgb ShoeGrey = 0xffaaaaaa;
constexpr QRgb ShoeGreyShade = 0xff808080;
constexpr QRgb Lace = 0xffebebeb;
constexpr QRgb TrackLine = TrackLineColour;
} // namespace Colour

// The track is set straight in palette colours. It flashes to the pale set whenever a foot lands.
struct TrackColours
{
    QRgb surface;
    QRgb seam;
    QRgb grain;
};

constexpr TrackColours NormalTrack{0xffa55f37, 0xff784123, 0xffc0784b};
constexpr TrackColours PaleTrack{0xffd2a586, 0xffb48264, 0xffe6c3a5};

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// Joint angles in degrees. Limb angles are measured from straight down, positive towards the
// direction of running, so 0 hangs and 90 points ahead.
struct LegPose
{
    double hip; // thigh angle
    double knee; // how far the shin folds back from the thigh
    double toes; // how far the toes point down from square to the shin
};

struct ArmPose
{
    double shoulder; // upper arm angle
    double elbow; // how far the forearm folds forward from the upper arm
};

struct Pose
{
    double lean; // torso tilt forward from upright
    LegPose nearLeg;
    LegPose farLeg;
    ArmPose nearArm;
    ArmPose farArm;
};

Pose mirrored(const Pose &pose)
{
    return {pose.lean, pose.farLeg, pose.nearLeg, pose.farArm, pose.nearArm};
}

Pose poseOf(const Frame &frame)
{
    // In the order of Stance.
    static const std::array<Pose, 5> stances{{
            {8, {8, 22, -14}, {25, 125, -10}, {18, 96}, {-30, 80}}, // passing
            {6, {5, 73, 0}, {55, 95, -15}, {32, 100}, {-50, 72}}, // push-off
            {10, {-8, 104, -8}, {60, 60, 8}, {32, 100}, {-50, 72}}, // flight
            {9, {0, 118, 10}, {48, 32, 0}, {18, 96}, {-30, 80}}, // reach
            {8, {10, 124, 0}, {20, 28, -8}, {6, 98}, {-14, 86}}, // landed
    }};
    const Pose &pose = stances.at(size_t(frame.stance));
    return frame.farLegLeads ? mirrored(pose) : pose;
}

// Body measurements in pixels.
constexpr double ThighLength = 47;
constexpr double ShinLength = 45;
constexpr double TorsoLength = 54;
constexpr double NeckLength = 9;
constexpr double UpperArmLength = 33;
constexpr double ForearmLength = 29;
constexpr double HeadRadius = 21;
constexpr double OutlineWidth = 2.4;

QPointF direction(double degrees)
{
    const double radians = degrees * std::numbers::pi / 180;
    return {std::sin(radians), std::cos(radians)};
}

// Maps a drawing made along the x axis onto a limb running from origin along angle.
QTransform alongAngle(QPointF origin, double degrees)
{
    QTransform transform;
    transform.translate(origin.x(), origin.y());
    transform.rotate(90 - degrees);
    return transform;
}

QPainterPath disc(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// A limb segment that narrows from radius ra at a to rb at b, with round ends.
QPainterPath taperedSegment(QPointF a, double ra, QPointF b, double rb)
{
    const QPointF delta = b - a;
    const double length = std::hypot(delta.x(), delta.y());
    const QPointF along = delta / length;
    const QPointF across(-along.y(), along.x());
    const double sine = (ra - rb) / length;
    const double cosine = std::sqrt(1 - sine * sine);
    const QPointF side1 = across * cosine + along * sine;
    const QPointF side2 = -across * cosine + along * sine;

    QPainterPath quad;
    quad.addPolygon(QPolygonF{a + side1 * ra, b + side1 * rb, b + side2 * rb, a + side2 * ra});
    quad.closeSubpath();
    return disc(a, ra).united(disc(b, rb)).united(quad);
}

struct Leg
{
    QPointF hip;
    QPointF knee;
    QPointF ankle;
    double footAngle;
};

struct Arm
{
    QPointF shoulder;
    QPointF elbow;
    QPointF hand;
};

Leg legFor(QPointF hip, const LegPose &pose)
{
    const double shinAngle = pose.hip - pose.knee;
    const QPointF knee = hip + direction(pose.hip) * ThighLength;
    const QPointF ankle = knee + direction(shinAngle) * ShinLength;
    return {hip, knee, ankle, shinAngle + 90 - pose.toes};
}

Arm armFor(QPointF shoulder, const ArmPose &pose)
{
    const QPointF elbow = shoulder + direction(pose.shoulder) * UpperArmLength;
    const QPointF hand = elbow + direction(pose.shoulder + pose.elbow) * ForearmLength;
    return {shoulder, elbow, hand};
}

class RunnerPainter
{
public:
    RunnerPainter(QPainter *painter, const Pose &pose);
    void paint();
    QPointF headCentre() const { return head_; }

private:
    void outlined(const QPainterPath &path, QRgb fill);
    void paintLeg(const Leg &leg, bool nearSide);
    void paintShoe(const Leg &leg, bool nearSide);
    void paintShortsLeg(const Leg &leg);
    void paintArm(const Arm &arm, bool nearSide);
    QTransform toTorso() const;
    void paintTorso();
    void paintWaistband();
    void paintHead();

    QPainter *painter_;
    Pose pose_;
    QPointF hip_{0, 0};
    QPointF shoulder_;
    QPointF head_;
    Leg nearLeg_;
    Leg farLeg_;
    Arm nearArm_;
    Arm farArm_;
};

RunnerPainter::RunnerPainter(QPainter *painter, const Pose &pose) : painter_(painter), pose_(pose)
{
    // Angles count from straight down, so the spine points along 180 minus the lean.
    shoulder_ = hip_ + direction(180 - pose.lean) * TorsoLength;
    // Runners push the head forward of the spine.
    head_ = shoulder_ + direction(180 - pose.lean - 10) * (NeckLength + HeadRadius);
    nearLeg_ = legFor(hip_ + QPointF(2, 0), pose.nearLeg);
    farLeg_ = legFor(hip_ + QPointF(-2, -1), pose.farLeg);
    nearArm_ = armFor(shoulder_ + QPointF(-2, 6), pose.nearArm);
    farArm_ = armFor(shoulder_ + QPointF(2, 4), pose.farArm);
}

void RunnerPainter::outlined(const QPainterPath &path, QRgb fill)
{
    painter_->setPen(
            QPen(QColor(Colour::Black), OutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_->setBrush(QColor(fill));
    painter_->drawPath(path);
}

void RunnerPainter::paint()
{
    paintArm(farArm_, false);
    paintLeg(farLeg_, false);
    paintShoe(farLeg_, false);
    paintShortsLeg(farLeg_);
    paintTorso();
    paintLeg(nearLeg_, true);
    paintShoe(nearLeg_, true);
    paintShortsLeg(nearLeg_);
    paintWaistband();
    paintHead();
    paintArm(nearArm_, true);
}

void RunnerPainter::paintLeg(const Leg &leg, bool nearSide)
{
    const QPainterPath thigh = taperedSegment(leg.hip, 12, leg.knee, 8.5);
    const QPainterPath shin = taperedSegment(leg.knee, 8.5, leg.ankle, 5.5);
    outlined(thigh.united(shin), nearSide ? Colour::Skin : Colour::SkinShade);
}

void RunnerPainter::paintShoe(const Leg &leg, bool nearSide)
{
    QPainterPath upper;
    upper.moveTo(-9, -8);
    upper.lineTo(5, -9);
    upper.cubicTo(10, -3, 19, -1, 26, 1);
    upper.cubicTo(33, 3, 33, 9, 29, 9);
    upper.lineTo(-10, 9);
    upper.cubicTo(-13, 5, -12, -3, -9, -8);
    upper.closeSubpath();

    QPainterPath sole;
    sole.moveTo(-11, 8);
    sole.lineTo(31, 8);
    sole.quadTo(34, 13, 29, 13);
    sole.lineTo(-9, 13);
    sole.quadTo(-12, 12, -11, 8);
    sole.closeSubpath();

    const QTransform toFoot = alongAngle(leg.ankle, leg.footAngle);
    outlined(toFoot.map(upper), nearSide ? Colour::ShoeBrown : Colour::ShoeBrownShade);
    outlined(toFoot.map(sole), nearSide ? Colour::ShoeGrey : Colour::ShoeGreyShade);

    painter_->setBrush(Qt::NoBrush);
    QPainterPath stripe;
    stripe.moveTo(-6, 4);
    stripe.quadTo(6, 6, 19, 2);
    painter_->setPen(QPen(QColor(nearSide ? Colour::ShoeGrey : Colour::ShoeGreyShade), 2.2,
                          Qt::SolidLine, Qt::RoundCap));
    painter_->drawPath(toFoot.map(stripe));

    QPainterPath laces;
    laces.moveTo(8, -5);
    laces.lineTo(11, -1);
    laces.moveTo(13, -3);
    laces.lineTo(15, 1);
    painter_->setPen(QPen(QColor(nearSide ? Colour::Lace : Colour::ShoeGrey), 1.6, Qt::SolidLine,
                          Qt::RoundCap));
    painter_->drawPath(toFoot.map(laces));
}

void RunnerPainter::paintShortsLeg(const Leg &leg)
{
    const QPointF hem = leg.hip + (leg.knee - leg.hip) * 0.42;
    const QPainterPath shortsLeg = taperedSegment(leg.hip, 16, hem, 13.5);
    outlined(shortsLeg, Colour::Black);
}

void RunnerPainter::paintArm(const Arm &arm, bool nearSide)
{
    const QPainterPath upperArm = taperedSegment(arm.shoulder, 8.5, arm.elbow, 6.5);
    const QPainterPath forearm = taperedSegment(arm.elbow, 6.5, arm.hand, 5.5);
    const QPainterPath fist = disc(arm.hand, 7.5);
    outlined(upperArm.united(forearm).united(fist), nearSide ? Colour::Skin : Colour::SkinShade);
}

QTransform RunnerPainter::toTorso() const
{
    // Torso drawings use x forward and y up the spine, from the hip.
    QTransform transform;
    transform.translate(hip_.x(), hip_.y());
    transform.rotate(pose_.lean);
    transform.scale(1, -1);
    return transform;
}

void RunnerPainter::paintTorso()
{
    constexpr double T = TorsoLength;
    QPainterPath vest;
    vest.moveTo(-17, 0);
    vest.lineTo(15, 0);
    vest.cubicTo(19, 0.3 * T, 21, 0.62 * T, 18, 0.86 * T);
    vest.cubicTo(16, 0.95 * T, 12, T + 1, 7, T + 3);
    vest.lineTo(-7, T + 3);
    vest.cubicTo(-14, T + 1, -18, 0.9 * T, -18, 0.78 * T);
    vest.cubicTo(-21, 0.5 * T, -20, 0.2 * T, -17, 0);
    vest.closeSubpath();

    outlined(taperedSegment(shoulder_, 8, head_, 8), Colour::Skin);
    outlined(toTorso().map(vest), Colour::Black);

    // The trim round the armhole is all that shows of the far side of the vest.
    QPainterPath armhole;
    armhole.addEllipse(QPointF(0, T - 8), 10, 12);
    painter_->setPen(QPen(QColor(Colour::Trim), 2.2));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPath(toTorso().map(armhole));
}

void RunnerPainter::paintWaistband()
{
    QPainterPath band;
    band.moveTo(-18, 5);
    band.quadTo(0, 3, 16, 6);
    painter_->setPen(QPen(QColor(Colour::Trim), 2.4, Qt::SolidLine, Qt::RoundCap));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPath(toTorso().map(band));
}

QPainterPath spikyHair()
{
    // Spikes stand on an oval round the crown and sweep back, as if blown by the run.
    struct Spike
    {
        double angle; // where it grows, 0 facing forward, -90 straight up
        double length;
    };
    constexpr std::array<Spike, 9> spikes{{{-58, 6},
                                           {-78, 9},
                                           {-98, 10},
                                           {-118, 11},
                                           {-138, 11},
                                           {-158, 10},
                                           {-178, 9},
                                           {-198, 8},
                                           {-216, 6}}};
    constexpr double Sweep = 14;
    constexpr double Halfwidth = 9;
    auto onCrown = [](double degrees, double extra) {
        const double radians = degrees * std::numbers::pi / 180;
        return QPointF(-1 + (22 + extra) * std::cos(radians),
                       -2 + (23 + extra) * std::sin(radians));
    };

    QPainterPath hair;
    hair.moveTo(onCrown(spikes.front().angle + Halfwidth, 0));
    for (const Spike &spike : spikes) {
        hair.lineTo(onCrown(spike.angle - Sweep, spike.length));
        hair.lineTo(onCrown(spike.angle - Halfwidth * 2, 0));
    }
    // The hairline: down behind the ear to the nape, then forward over the temple.
    hair.cubicTo(-14, 14, -12, 8, -11, 2);
    hair.cubicTo(-9, -6, -4, -8, 2, -10);
    hair.lineTo(5, -4); // sideburn
    hair.lineTo(7, -11);
    hair.cubicTo(11, -12, 14, -14, 17, -15);
    hair.closeSubpath();
    return hair;
}

void RunnerPainter::paintHead()
{
    QTransform toHead;
    toHead.translate(head_.x(), head_.y());
    toHead.rotate(pose_.lean * 0.5);
    toHead.scale(HeadRadius / 22, HeadRadius / 22);

    QPainterPath face;
    face.moveTo(-20, -4);
    face.cubicTo(-21, -22, 6, -30, 17, -15);
    face.cubicTo(19, -12, 20, -7, 21, -5);
    face.cubicTo(23, -2, 26, 1, 25, 3); // nose
    face.cubicTo(24, 5, 21, 5, 20, 6);
    face.cubicTo(21, 10, 20, 16, 17, 19); // lips and chin
    face.cubicTo(12, 24, 2, 23, -4, 20);
    face.cubicTo(-12, 17, -19, 10, -20, -4);
    face.closeSubpath();
    outlined(toHead.map(face), Colour::Skin);
    outlined(toHead.map(spikyHair()), Colour::Hair);

    QPainterPath ear;
    ear.moveTo(-3, -2);
    ear.cubicTo(-10, -5, -12, 6, -5, 9);
    ear.cubicTo(-3, 9, -1, 6, -3, -2);
    ear.closeSubpath();
    outlined(toHead.map(ear), Colour::Skin);

    painter_->setBrush(Qt::NoBrush);
    painter_->setPen(QPen(QColor(Colour::HairShine), 1.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath shine;
    shine.moveTo(0, -18);
    shine.lineTo(-12, -23);
    shine.moveTo(-6, -12);
    shine.lineTo(-17, -14);
    painter_->drawPath(toHead.map(shine));

    painter_->setPen(QPen(QColor(Colour::Hair), 2.4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath brow;
    brow.moveTo(9, -11);
    brow.lineTo(17, -10);
    painter_->drawPath(toHead.map(brow));

    painter_->setPen(Qt::NoPen);
    painter_->setBrush(QColor(Colour::Black));
    QPainterPath eye;
    eye.addEllipse(QPointF(13, -5), 2, 3);
    painter_->drawPath(toHead.map(eye));

    // Open-mouthed: he is out of breath.
    QPainterPath mouth;
    mouth.moveTo(14, 10);
    mouth.quadTo(18, 9, 20, 11);
    mouth.quadTo(18, 15, 14, 10);
    mouth.closeSubpath();
    painter_->setPen(QPen(QColor(Colour::Black), 1.4));
    painter_->setBrush(QColor(Colour::Mouth));
    painter_->drawPath(toHead.map(mouth));
}

// The runner on a transparent canvas, plus where on that canvas its head centre lies.
struct Figure
{
    QImage image;
    QPointF head;
};

Figure drawFigure(const Pose &pose)
{
    constexpr QPointF Hip(200, 180);
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(Hip);
    RunnerPainter runner(&painter, pose);
    runner.paint();
    return {image, Hip + runner.headCentre()};
}

int lowestPaintedRow(const QImage &image)
{
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                return y;
        }
    }
    return -1;
}

QRgb mix(QRgb a, QRgb b, double t)
{
    auto channel = [t](int from, int to) { return int(std::lround(from + (to - from) * t)); };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)),
                channel(qBlue(a), qBlue(b)));
}

// The palette holds the drawing colours first, then the shades antialiasing produces against
// the outline and the background, then half-way mixes of pairs of drawing colours until it is
// full.
QList<QRgb> buildPalette()
{
    const QList<QRgb> drawing{
            Colour::Black,          Colour::Skin,        Colour::SkinShade,     Colour::Hair,
            Colour::HairShine,      Colour::Trim,        Colour::Mouth,         Colour::ShoeBrown,
            Colour::ShoeBrownShade, Colour::ShoeGrey,    Colour::ShoeGreyShade, Colour::Lace,
            Colour::TrackLine,      NormalTrack.surface, NormalTrack.seam,      NormalTrack.grain,
            PaleTrack.surface,      PaleTrack.seam,      PaleTrack.grain};
    QList<QRgb> candidates = drawing;
    for (QRgb colour : drawing) {
        for (double t : {0.2, 0.4, 0.6, 0.8}) {
            candidates << mix(colour, Colour::Black, t) << mix(colour, Colour::Background, t);
        }
    }
    for (qsizetype i = 0; i < drawing.size(); ++i) {
        for (qsizetype j = i + 1; j < drawing.size(); ++j)
            candidates << mix(drawing[i], drawing[j], 0.5);
    }

    QList<QRgb> palette;
    for (QRgb colour : candidates) {
        if (palette.size() == BackgroundIndex)
            break;
        if (colour != Colour::Background && !palette.contains(colour))
            palette << colour;
    }
    if (palette.size() != BackgroundIndex)
        fail(QStringLiteral("only %1 distinct palette colours").arg(palette.size()));
    palette << Colour::Background;
    while (palette.size() < PaletteSize)
        palette << Colour::Black; // unused; 249 marks transparency
    return palette;
}

class Quantizer
{
public:
    explicit Quantizer(const QList<QRgb> &palette) : palette_(palette) { }

    uchar indexOf(QRgb colour)
    {
        colour |= 0xff000000;
        const auto cached = cache_.constFind(colour);
        if (cached != cache_.cend())
            return *cached;
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i <= BackgroundIndex; ++i) {
            const int dr = qRed(colour) - qRed(palette_[i]);
            const int dg = qGreen(colour) - qGreen(palette_[i]);
            const int db = qBlue(colour) - qBlue(palette_[i]);
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        cache_.insert(colour, uchar(best));
        return uchar(best);
    }

private:
    QList<QRgb> palette_;
    QHash<QRgb, uchar> cache_;
};

QRgb trackColour(int x, int y, const TrackColours &colours)
{
    // Rubber blocks two bands high, the lower band offset by half a block.
    const int band = y < TrackTopRow + 5 ? 0 : 1;
    const int column = (x + band * TrackPeriod / 2) % TrackPeriod;
    const int row = (y - TrackTopRow) % 5;
    if (column == 0 || row == 4)
        return colours.seam;
    if ((column == 3 && row == 1) || (column == 8 && row == 2) || (column == 5 && row == 3))
        return colours.grain;
    return colours.surface;
}

QImage renderScene(const Frame &scene, const QList<QRgb> &palette, Quantizer &quantizer)
{
    const Figure figure = drawFigure(poseOf(scene));
    const QPoint offset(scene.headX - int(std::lround(figure.head.x())),
                        GroundRow - scene.lift - lowestPaintedRow(figure.image));

    QImage rgb(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
    rgb.fill(Colour::Background);
    {
        QPainter painter(&rgb);
        painter.drawImage(offset, figure.image);
    }

    QImage indexed(ScreenWidth, ScreenHeight, QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < ScreenHeight; ++y) {
        const auto *source = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *target = indexed.scanLine(y);
        for (int x = 0; x < ScreenWidth; ++x) {
            if (y == TrackLineRow)
                target[x] = quantizer.indexOf(Colour::TrackLine);
            else if (y >= TrackTopRow)
                target[x] = quantizer.indexOf(
                        trackColour(x, y, scene.paleTrack ? PaleTrack : NormalTrack));
            else
                target[x] = quantizer.indexOf(source[x]);
        }
    }
    return indexed;
}

// The pixels of scene that differ from previous, everything else transparent, cut to rect.
QImage changesBetween(const QImage &previous, const QImage &scene, const QRect &rect,
                      int frameNumber)
{
    QRect changed;
    QImage frame(rect.size(), QImage::Format_Indexed8);
    frame.setColorTable(scene.colorTable());
    frame.fill(TransparentIndex);
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const uchar index = scene.constScanLine(y)[x];
            if (index == previous.constScanLine(y)[x])
                continue;
            changed |= QRect(x, y, 1, 1);
            if (rect.contains(x, y))
                frame.scanLine(y - rect.top())[x - rect.left()] = index;
        }
    }
    if (!rect.contains(changed)) {
        auto describe = [](const QRect &r) {
            return QStringLiteral("%1,%2 %3x%4")
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height());
        };
        fail(QStringLiteral("frame %1 changes pixels in %2, outside its frame %3")
                     .arg(frameNumber)
                     .arg(describe(changed), describe(rect)));
    }
    return frame;
}

// The writer's form of an indexed picture: its indices without the rows' padding.
IndexedPicture indexedPicture(const QImage &image)
{
    if (image.format() != QImage::Format_Indexed8)
        fail(QStringLiteral("a frame must be an indexed picture"));
    IndexedPicture picture{{image.width(), image.height()}, {}};
    for (int y = 0; y < image.height(); ++y)
        picture.indices.append(reinterpret_cast<const char *>(image.constScanLine(y)),
                               size_t(image.width()));
    return picture;
}

void writeAnimation(const QString &path)
{
    const QList<QRgb> palette = buildPalette();
    Quantizer quantizer(palette);

    // Players that clear the screen to its background colour should clear it to transparency.
    GifAnimation gif({ScreenWidth, ScreenHeight},
                     std::vector<GifColour>(palette.cbegin(), palette.cend()), TransparentIndex);
    gif.loopForever();
    QImage previous;
    for (size_t i = 0; i < Frames.size(); ++i) {
        const QImage scene = renderScene(Frames[i], palette, quantizer);
        const QRect &rect = Frames[i].changes;
        const QImage frame = i == 0 ? scene : changesBetween(previous, scene, rect, int(i) + 1);
        gif.addFrame(indexedPicture(frame), {rect.left(), rect.top()}, FrameDelay,
                     TransparentIndex);
        previous = scene;
    }

    // Through QSaveFile, so that a failed run never leaves a half-written GIF behind.
    QSaveFile file(path);
    const std::string bytes = gif.finish();
    if (!file.open(QIODevice::WriteOnly)
        || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit())
        fail(QStringLiteral("cannot save %1: %2").arg(path, file.errorString()));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.gif>\n", argv[0]);
        return 2;
    }

    try {
        writeAnimation(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "make_running_man: %s\n", failure.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
