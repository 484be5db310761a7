/*
 * Draws the photos of the default cap library. CapStyleFor derives every property of a cap from
 * its index and the total count alone, so one index always gives the same cap, and CapFileName
 * names the file from that style. PaintCap lays the background and shadow, then PaintCapOn paints
 * rim, crown, the design (through paintDesign) and the highlight in that order, each layer
 * covering the one before. The helpers in the anonymous namespace only build paths, names and
 * colours for these steps.
 */
#include "data/tools/cap_painter.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QLinearGradient>
#include <QtMath>

namespace {

const char* designName(CapDesign d)
{
    switch (d) {
    case CapDesign::Plain: return "plain";
    case CapDesign::TwoTone: return "twotone";
    case CapDesign::Rings: return "rings";
    case CapDesign::Stripes: return "stripes";
    case CapDesign::Star: return "star";
    case CapDesign::Letter: return "letter";
    case CapDesign::Logo: return "logo";
    case CapDesign::Dots: return "dots";
    }
    return "cap";
}

const char* hueName(int hue)
{
    static const char* names[] = {"red", "orange", "amber", "yellow", "lime", "green", "jade", "teal",
                                  "cyan", "sky", "blue", "indigo", "violet", "purple", "magenta", "pink"};
    // The shift by 11 centres each 23-degree band on its name: hue 0 gives 11 / 23 = 0, red; hue
    // 12 gives 23 / 23 = 1, orange; hue 349 wraps to 0, red again.
    return names[((hue + 11) % 360) / 23 % 16];
}

// A printed colour that stands out from the body: white or black by lightness, sometimes a
// complementary hue.
QColor contrastPrint(const QColor& body, int variant)
{
    // Variants 2, 5, 8 and so on take the opposite hue at fixed saturation and value; the others
    // take near-black on bodies lighter than 140 and near-white on darker ones.
    if (variant % 3 == 2) {
        QColor c = QColor::fromHsv((body.hsvHue() + 180) % 360, 200, 230);
        return c;
    }
    return body.lightness() > 140 ? QColor(25, 25, 30) : QColor(245, 245, 240);
}

QPainterPath crimpedRim(QPointF centre, double radius, int flutes, double depth)
{
    QPainterPath path;
    // Twelve points per flute. Because (1 - cos) runs from 0 to 2, the radius dips by up to depth
    // x radius midway through each flute: with depth 0.045 and radius 252 the rim swings between
    // 252 and about 240.7.
    const int steps = flutes * 12;
    for (int i = 0; i <= steps; ++i) {
        const double t = 2 * M_PI * i / steps;
        const double r = radius * (1.0 - depth * 0.5 * (1 - std::cos(flutes * t)));
        const QPointF p(centre.x() + r * std::cos(t), centre.y() + r * std::sin(t));
        if (i == 0) path.moveTo(p);
        else path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

QPainterPath starPath(QPointF c, double outer, double inner, int points, double turn)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // Even steps are tips and odd steps the notches between them; the -pi/2 puts the first tip
        // straight up before the turn is added, and steps of pi / points place 2 x points vertices
        // around the circle.
        const double t = turn - M_PI / 2 + M_PI * i / points;
        const QPointF p(c.x() + r * std::cos(t), c.y() + r * std::sin(t));
        if (i == 0) path.moveTo(p);
        else path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

void paintDesign(QPainter& p, const CapStyle& s, QPointF c, double r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(s.print);
    // The turn is in radians: variant 10 gives 3.7.
    const double turn = s.variant * 0.37;
    switch (s.design) {
    case CapDesign::Plain:
        break;
    case CapDesign::TwoTone:
        p.drawEllipse(c, r * 0.62, r * 0.62);
        break;
    case CapDesign::Rings:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(s.print, r * 0.08));
        p.drawEllipse(c, r * 0.72, r * 0.72);
        p.drawEllipse(c, r * 0.45, r * 0.45);
        p.setPen(Qt::NoPen);
        p.setBrush(s.print);
        p.drawEllipse(c, r * 0.15, r * 0.15);
        break;
    case CapDesign::Stripes: {
        p.save();
        QPainterPath clip;
        clip.addEllipse(c, r * 0.8, r * 0.8);
        p.setClipPath(clip);
        p.translate(c);
        // Five bars at k = -4, -2, 0, 2, 4, each 0.18 r wide with an equal gap, span -0.72 r to
        // 0.9 r and are clipped to the 0.8 r disc; the angle grows by 23 degrees per variant.
        p.rotate(20 + s.variant * 23);
        for (int k = -4; k <= 4; k += 2) p.drawRect(QRectF(k * r * 0.18, -r, r * 0.18, 2 * r));
        p.restore();
        break;
    }
    case CapDesign::Star:
        // variant % 3 gives five, six or seven points.
        p.drawPath(starPath(c, r * 0.7, r * 0.3, 5 + s.variant % 3, turn));
        break;
    case CapDesign::Letter: {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(static_cast<int>(r * 1.1));
        p.setFont(font);
        p.setPen(s.print);
        // The text box is the 2r square around the centre, so the letter sits centred on the
        // crown.
        p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QString(s.letter));
        break;
    }
    case CapDesign::Logo: {
        // A ribbon across a disc: the look of a brewery's badge, in our own shapes.
        p.drawEllipse(c, r * 0.55, r * 0.55);
        // The inner disc in the body colour leaves a 0.13 r ring of print, and the ribbon is laid
        // over both.
        p.setBrush(s.body);
        p.drawEllipse(c, r * 0.42, r * 0.42);
        p.setBrush(s.print);
        p.save();
        p.translate(c);
        p.rotate(-12 + s.variant * 5);
        p.drawRoundedRect(QRectF(-r * 0.8, -r * 0.13, r * 1.6, r * 0.26), r * 0.05, r * 0.05);
        p.restore();
        break;
    }
    case CapDesign::Dots:
        for (int k = 0; k < 8; ++k) {
            const double t = turn + k * M_PI / 4;
            // Eight dots at 45-degree steps on a 0.55 r circle, the whole ring turned by variant x
            // 0.37 radians.
            p.drawEllipse(QPointF(c.x() + r * 0.55 * std::cos(t), c.y() + r * 0.55 * std::sin(t)), r * 0.1, r * 0.1);
        }
        p.drawEllipse(c, r * 0.18, r * 0.18);
        break;
    }
}

} // namespace

CapStyle CapStyleFor(int index, int count)
{
    CapStyle s;
    s.variant = index;
    static const CapDesign designs[] = {CapDesign::Plain, CapDesign::TwoTone, CapDesign::Rings, CapDesign::Stripes,
                                        CapDesign::Star, CapDesign::Letter, CapDesign::Logo, CapDesign::Dots};
    // Stepping by 3 through 8 designs (3 and 8 share no factor) visits every design once in any
    // eight consecutive indices.
    s.design = designs[(index * 3) % 8];
    // Steps of 7 through 26 letters (no common factor) use every letter once in any 26 consecutive
    // caps.
    s.letter = QChar(u'A' + (index * 7) % 26);

    // The last 55 caps are the neutrals and metals; the rest spread over the colour wheel with
    // varying saturation and value, as real cap collections do.
    const int neutrals = 55;
    // With 335 caps, indices 0 to 279 are coloured and 280 to 334 are the neutrals.
    const int coloured = count - neutrals;
    if (index < coloured) {
        // Example with 280 coloured caps: index 10 gives 3600 / 280 = 12 in integer division, plus
        // (10 % 3) x 4 = 4, so hue 16.
        const int hue = (index * 360 / coloured + (index % 3) * 4) % 360;
        static const int sats[] = {235, 190, 140, 255, 90};
        static const int vals[] = {225, 170, 250, 120, 205};
        // Saturation follows index % 5 and value (index / 5) % 5, so saturation changes from one
        // cap to the next while value changes every five caps.
        s.body = QColor::fromHsv(hue, sats[index % 5], vals[(index / 5) % 5]);
        s.family = QString::fromLatin1(hueName(hue));
    } else {
        const int k = index - coloured;
        // Of the 55 neutrals, k 0 to 11 are white, 12 to 25 grey (v from 60 up to 216 in steps of
        // 12), 26 to 35 black, 36 to 45 silver and 46 to 54 gold.
        if (k < 12) {
            s.body = QColor::fromHsv(40, 8 + k % 3 * 6, 240 + k % 4 * 4);
            s.family = QStringLiteral("white");
        } else if (k < 26) {
            const int v = 60 + (k - 12) * 12;
            s.body = QColor(v, v, v + (k % 2) * 6);
            s.family = QStringLiteral("grey");
        } else if (k < 36) {
            s.body = QColor(18 + (k % 4) * 6, 18 + (k % 3) * 5, 22 + (k % 5) * 4);
            s.family = QStringLiteral("black");
        } else if (k < 46) {
            s.body = QColor(192 + (k % 3) * 12, 194 + (k % 3) * 12, 200 + (k % 3) * 10);
            s.metallic = true;
            s.family = QStringLiteral("silver");
        } else {
            s.body = QColor(212 - (k % 3) * 14, 168 - (k % 4) * 10, 60 + (k % 2) * 20);
            s.metallic = true;
            s.family = QStringLiteral("gold");
        }
    }
    // The print colour is chosen only once the body colour is known, because it depends on the
    // body's lightness or hue.
    s.print = contrastPrint(s.body, index);
    // Indices 4, 15, 26 and so on become Plain whatever design was chosen above.
    if (index % 11 == 4) s.design = CapDesign::Plain;  // plain caps of every family
    return s;
}

QString CapFileName(int index, const CapStyle& style)
{
    // The index is padded to three digits, so 17 becomes 017.
    return QStringLiteral("cap_%1_%2_%3.jpg")
        .arg(index, 3, 10, QLatin1Char('0'))
        .arg(style.family, QString::fromLatin1(designName(style.design)));
}

void PaintCapOn(QPainter& p, const CapStyle& s, QPointF c, double R, double turnDegrees)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Crimped rim: 21 flutes, darker where they fold.
    const QColor rimDark = s.body.darker(s.metallic ? 170 : 150);
    QRadialGradient rim(c, R);
    rim.setColorAt(0.80, s.body.lighter(110));
    rim.setColorAt(0.93, s.body);
    rim.setColorAt(1.0, rimDark);
    p.setBrush(rim);
    // The crown drawn next at 0.8 R covers the rim's inside, so only the gradient's outer band
    // from 0.8 to 1.0 stays visible.
    p.drawPath(crimpedRim(c, R, 21, 0.045));

    // The crown's flat top with a shallow dome shading.
    const double top = R * 0.8;
    // The gradient's centre is moved up and left by about a quarter of the crown, so the dome is
    // lit from the same side as the highlight drawn last.
    QRadialGradient face(c - QPointF(top * 0.25, top * 0.3), top * 1.3);
    face.setColorAt(0.0, s.metallic ? s.body.lighter(135) : s.body.lighter(112));
    face.setColorAt(0.7, s.body);
    face.setColorAt(1.0, s.body.darker(s.metallic ? 135 : 118));
    p.setBrush(face);
    p.drawEllipse(c, top, top);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(s.body.darker(135), R * 0.02));
    p.drawEllipse(c, top, top);

    // The painter is turned about c by translating to it, rotating and translating back; save and
    // restore keep the turn from reaching the highlight.
    if (turnDegrees != 0) {
        // Only the print turns: the crown's shading and the highlight come from the room's light.
        p.save();
        p.translate(c);
        p.rotate(turnDegrees);
        p.translate(-c);
        paintDesign(p, s, c, top);
        p.restore();
    } else {
        paintDesign(p, s, c, top);
    }

    // Highlight of the light source, upper left.
    QRadialGradient shine(c - QPointF(top * 0.42, top * 0.48), top * 0.55);
    // The highlight is painted after the design, so the sheen lies over the print, and it is
    // stronger on metal.
    shine.setColorAt(0.0, QColor(255, 255, 255, s.metallic ? 170 : 110));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(c - QPointF(top * 0.42, top * 0.48), top * 0.55, top * 0.55);
    p.restore();
}

QImage PaintCap(const CapStyle& s, int size)
{
    // The gradient fill below covers every pixel, so the image's initial contents never show.
    QImage photo(size, size, QImage::Format_ARGB32);
    QPainter p(&photo);
    p.setRenderHint(QPainter::Antialiasing);

    // Neutral background of a table top under soft light.
    QLinearGradient bg(0, 0, size, size);
    bg.setColorAt(0, QColor(226, 224, 219));
    bg.setColorAt(1, QColor(198, 196, 192));
    p.fillRect(photo.rect(), bg);

    // The variant moves the centre by up to 0.8 percent of the size across and 0.9 percent down,
    // so the caps do not all sit at one spot.
    const QPointF c(size / 2.0 + (s.variant % 5 - 2) * size * 0.004, size / 2.0 + (s.variant % 7 - 3) * size * 0.003);
    const double R = size * 0.45;

    // Soft shadow to the lower right.
    QRadialGradient shadow(c + QPointF(R * 0.08, R * 0.1), R * 1.08);
    shadow.setColorAt(0.85, QColor(0, 0, 0, 90));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(c + QPointF(R * 0.08, R * 0.1), R * 1.08, R * 1.08);

    PaintCapOn(p, s, c, R);
    // The painter is ended before the image is returned, so all its drawing is finished on the
    // image.
    p.end();
    return photo;
}
