/*
 * Draws icons from vector shapes on a small square grid instead of loading pictures. A QIcon made
 * here holds an engine that scales its painter to the wanted size and has one function pick the
 * shapes by enum value. The program's own icon is a list of paths with pen and fill; the engine,
 * the raster image and the SVG text all read that list, so a change to it shows in all three.
 * Helpers leave their pen and brush set on the painter, so whatever is drawn next has to set its
 * own.
 */
#include "app/tool_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace kelda {

namespace {

// Every coordinate below counts in these units. Changing the number rescales the drawings without
// redrawing them, so the shapes would no longer fit their square.
constexpr int kSize = 20; // the grid the shapes are drawn on

const QColor kInk(0x33, 0x33, 0x33);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kGreen(0x2E, 0x9E, 0x44);
const QColor kBlue(0x2F, 0x6F, 0xC9);
const QColor kAmber(0xE8, 0xA3, 0x17);

// Corners lie on half units because a pen is centred on its path: at 20 by 20 pixels, a line of
// width 1 at x 4.5 fills exactly the column from 4 to 5 and stays crisp under antialiasing.
void page(QPainter &p, const QColor &fill = kPaper)
{
    QPainterPath path;
    path.moveTo(4.5, 1.5);
    path.lineTo(12.5, 1.5);
    path.lineTo(16.5, 5.5);
    path.lineTo(16.5, 18.5);
    path.lineTo(4.5, 18.5);
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(fill);
    p.drawPath(path);
}

void floppy(QPainter &p, const QColor &body)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(body);
    p.drawRect(QRectF(2.5, 2.5, 15, 15));
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 2.5, 9, 5));
    p.drawRect(QRectF(5.5, 11.5, 9, 6));
}

// The triangle points right: its tip is halfway down the box's right edge. It has no outline, so
// it stays within the box.
void play(QPainter &p, const QRectF &box, const QColor &fill)
{
    QPainterPath path;
    path.moveTo(box.left(), box.top());
    path.lineTo(box.right(), box.center().y());
    path.lineTo(box.left(), box.bottom());
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

void textLines(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(colour, 1.5));
    for (double y : {8.0, 11.0, 14.0})
        p.drawLine(QPointF(7, y), QPointF(14, y));
}

void drawShapes(QPainter &p, const QList<IconShape> &shapes)
{
    for (const IconShape &shape : shapes) {
        // An invalid colour, such as a default QColor, means no outline or no fill. Both are set
        // for each shape, so nothing carries over from the one before.
        p.setPen(shape.pen.isValid() ? QPen(shape.pen, shape.penWidth) : QPen(Qt::NoPen));
        p.setBrush(shape.fill.isValid() ? QBrush(shape.fill) : QBrush(Qt::NoBrush));
        p.drawPath(shape.path);
    }
}

QString svgNumber(qreal value)
{
    // Six significant digits without trailing zeros, and a decimal point in any locale, as SVG
    // needs: 16.5 stays "16.5" and 15.0 becomes "15".
    return QString::number(value, 'g', 6);
}

QString svgColour(const QColor &colour)
{
    return colour.isValid() ? colour.name(QColor::HexRgb) : QStringLiteral("none");
}

void draw(QPainter &p, ToolIcon icon)
{
    if (icon == ToolIcon::Program) {
        drawShapes(p, programIconShapes());
        return;
    }
    if (icon == ToolIcon::FirstJava) {          // first.java
        page(p);
        textLines(p, kBlue);
    } else if (icon == ToolIcon::Open) {    // open
        p.setPen(QPen(kInk, 1));
        p.setBrush(kAmber);
        p.drawRect(QRectF(1.5, 5.5, 16, 12));
        p.setBrush(QColor(0xF6, 0xC9, 0x5B));
        QPainterPath lid;
        lid.moveTo(1.5, 17.5);
        lid.lineTo(5.5, 9.5);
        lid.lineTo(19.5, 9.5);
        lid.lineTo(15.5, 17.5);
        lid.closeSubpath();
        p.drawPath(lid);
    } else if (icon == ToolIcon::Save) {    // save
        floppy(p, kBlue);
    } else if (icon == ToolIcon::SaveAs) {         // save as
        floppy(p, QColor(0x7A, 0x8B, 0xA6));
        p.setPen(QPen(kAmber, 2.5));
        p.drawLine(QPointF(9, 17), QPointF(18, 8));
    } else if (icon == ToolIcon::Settings) {    // settings
        p.setPen(QPen(kInk, 2.5));
        p.save();
        // Four strokes through the centre, at 0, 45, 90 and 135 degrees, make eight teeth. The
        // painter turns about its origin, so the centre (10, 10) is moved there and back around
        // each rotation. The discs come afterwards to cover the crossing.
        for (int i = 0; i < 4; ++i) {
            p.drawLine(QPointF(10, 2), QPointF(10, 18));
            p.translate(10, 10);
            p.rotate(45);
            p.translate(-10, -10);
        }
        p.restore();
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xC8, 0xC8, 0xC8));
        p.drawEllipse(QPointF(10, 10), 5, 5);
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(10, 10), 2, 2);
    } else if (icon == ToolIcon::ScriptCompile) {         // compile with the script
        page(p);
        textLines(p, kInk);
        play(p, QRectF(11, 11, 7, 8), kGreen);
    } else if (icon == ToolIcon::ScriptRun) {   // run with the script
        page(p, QColor(0xEE, 0xF6, 0xEE));
        play(p, QRectF(7, 7, 8, 9), kGreen);
    } else if (icon == ToolIcon::Run) {   // run
        play(p, QRectF(4, 3, 13, 14), kGreen);
    } else if (icon == ToolIcon::RunWindowed) {   // run a window program
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 3.5, 17, 13));
        p.setBrush(kBlue);
        p.drawRect(QRectF(1.5, 3.5, 17, 3));
        play(p, QRectF(7, 8, 7, 7), kGreen);
    } else if (icon == ToolIcon::RunJar) {   // run the jar
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xB5, 0x83, 0x4D));
        p.drawRect(QRectF(2.5, 4.5, 11, 13));
        play(p, QRectF(11, 7, 8, 9), kGreen);
    } else if (icon == ToolIcon::BuildJar) {    // build the jar
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xB5, 0x83, 0x4D));
        p.drawRect(QRectF(4.5, 4.5, 11, 14));
        p.setBrush(QColor(0x8C, 0x5E, 0x2E));
        p.drawRect(QRectF(3.5, 1.5, 13, 4));
    } else if (icon == ToolIcon::LayoutDesigner) {   // layout designer
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 1.5, 17, 17));
        p.setBrush(QColor(0xCF, 0xE2, 0xF8));
        p.drawRect(QRectF(4.5, 4.5, 11, 4));
        p.drawRect(QRectF(4.5, 11.5, 5, 4));
        p.drawRect(QRectF(11.5, 11.5, 4, 4));
    } else if (icon == ToolIcon::MoreEntries) {   // two chevrons: more to the right
        p.setPen(QPen(kInk, 1.5));
        // Filling would close each open path and turn the chevron into a triangle.
        p.setBrush(Qt::NoBrush);
        for (double x : {5.0, 11.0}) {
            QPainterPath chevron;
            chevron.moveTo(x, 5);
            chevron.lineTo(x + 5, 10);
            chevron.lineTo(x, 15);
            p.drawPath(chevron);
        }
    }
}

// Paints the shapes afresh for every size asked, so the icon is as sharp on a
// high-density screen as at 20 by 20 pixels.
class ToolIconEngine : public QIconEngine {
public:
    explicit ToolIconEngine(ToolIcon icon) : m_icon(icon) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is in logical units, so the pixmap is made larger by the screen's ratio
        // and then marked with it: 20 by 20 at ratio 1.5 is painted as 30 by 30 pixels and still
        // covers 20 by 20.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pixmap = this->pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        pixmap.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, pixmap);
    }

    // `size` counts device pixels: for a 20 by 20 icon on a screen of pixel
    // ratio 2, QIcon asks for 40 by 40 and marks the result with the ratio.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        if (size.isEmpty())
            return QPixmap();
        QPixmap pixmap(size);
        // A new pixmap has undefined contents, and the shapes leave much of the square uncovered.
        pixmap.fill(Qt::transparent);
        {
            // This block ends the painter before the pixmap is passed to the style or returned.
            // The scale maps the grid to the pixels: a width of 40 gives a factor of 2.
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(qreal(size.width()) / kSize, qreal(size.height()) / kSize);
            draw(painter, m_icon);
        }
        // The style makes the greyed look from the finished picture and the palette in the option.
        // Other modes, and the on or off state, leave the picture unchanged.
        if (mode == QIcon::Disabled) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    // QIcon asks for a copy when a shared icon has to be changed separately; the enum value is all
    // there is to carry over.
    QIconEngine *clone() const override { return new ToolIconEngine(m_icon); }
    QString key() const override { return QStringLiteral("kelda-tool"); }

private:
    ToolIcon m_icon;
};

} // namespace

QIcon toolIcon(ToolIcon icon)
{
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new ToolIconEngine(icon));
}

// The first.java page with its blue lines, and the green run triangle over
// its lower right corner.
QList<IconShape> programIconShapes()
{
    // List order is painting order, so later shapes cover earlier ones.
    QList<IconShape> shapes;
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(12.5, 1.5);
    sheet.lineTo(16.5, 5.5);
    sheet.lineTo(16.5, 18.5);
    sheet.lineTo(3.5, 18.5);
    sheet.closeSubpath();
    shapes.append({sheet, kInk, 1, kPaper});
    QPainterPath fold;
    fold.moveTo(12.5, 1.5);
    fold.lineTo(12.5, 5.5);
    fold.lineTo(16.5, 5.5);
    shapes.append({fold, kInk, 1, QColor()});
    for (double y : {6.0, 9.0, 12.0}) {
        QPainterPath line;
        line.moveTo(6, y);
        // The line at y 6 stops at x 10, clear of the fold that begins at 12.5; the other two
        // reach 13. At y 12 the triangle later covers the end from 10.5 on.
        line.lineTo(y < 7 ? 10 : 13, y);
        shapes.append({line, kBlue, 1.5, QColor()});
    }
    QPainterPath run;
    run.moveTo(10.5, 10.5);
    run.lineTo(19.5, 15);
    run.lineTo(10.5, 19.5);
    run.closeSubpath();
    shapes.append({run, kInk, 1, kGreen});
    return shapes;
}

QImage programIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Pixels of a new QImage are uninitialised, so the background has to be cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(qreal(size) / kSize, qreal(size) / kSize);
    drawShapes(painter, programIconShapes());
    return image;
}

QByteArray programIconSvg()
{
    // Both places in the viewBox take the grid size, so paths are written in grid units and the
    // viewer scales them by 256 / 20 = 12.8.
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                                 "viewBox=\"0 0 %1 %1\">\n").arg(kSize);
    for (const IconShape &shape : programIconShapes()) {
        QString d;
        // A curve is stored as three elements: the first gets the letter C, the other two follow
        // as bare points. The fold becomes "M12.5 1.5 L12.5 5.5 L16.5 5.5" and stays open, since
        // it ends away from its start.
        for (int i = 0; i < shape.path.elementCount(); ++i) {
            const QPainterPath::Element e = shape.path.elementAt(i);
            const QString point = svgNumber(e.x) + QLatin1Char(' ') + svgNumber(e.y);
            if (e.isMoveTo())
                d += QStringLiteral("M") + point;
            else if (e.isLineTo())
                d += QStringLiteral(" L") + point;
            else if (e.isCurveTo())
                d += QStringLiteral(" C") + point;
            else
                d += QLatin1Char(' ') + point;
        }
        // A closed figure ends where it started; closing it keeps its corner.
        if (shape.path.elementCount() > 2 && QPointF(shape.path.elementAt(0)) == shape.path.currentPosition())
            d += QStringLiteral(" Z");
        svg += QStringLiteral("  <path d=\"%1\" fill=\"%2\" stroke=\"%3\" stroke-width=\"%4\"/>\n")
                   .arg(d, svgColour(shape.fill), svgColour(shape.pen), svgNumber(shape.penWidth));
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

} // namespace kelda
