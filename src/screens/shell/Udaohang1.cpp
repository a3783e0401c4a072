/*
 * Builds a fixed-size navigation window that paints five business drawings, four in a row and one
 * below the third, joined by labelled arrows. It also lays a clickable caption and an invisible
 * hot area over each drawing, and both trigger a menu action fetched by name. The constructor asks
 * the supplied lookup for each node's action and places that node's HotCaption and HotArea from
 * the placements entry with the same index. It also keeps both widgets enabled only while the
 * action is. paintEvent draws everything behind those children: the arrows first, then each
 * rounded box and its picture. nodes() and placements must stay in the same order, because the
 * constructor and paintEvent both pair them by index.
 */
#include "screens/shell/Udaohang1.h"

#include "screens/shell/Maker.h"

#include <QAction>
#include <QCloseEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The picture is drawn for one size; the window keeps it.
constexpr int CanvasWidth = 680;
constexpr int CanvasHeight = 450;
// Height of the TopPicture strip at y 0; every drawing centre (y 185 and 352) lies below it.
constexpr int BannerHeight = 96;
// Every drawing box and every HotArea has this size, centred on its Placement centre; paintEvent
// also uses half its width plus 6 to start and stop arrows just outside the boxes.
constexpr QSize DrawingSize(100, 84);
// Height of each caption strip, which captionRect places 4 px below its drawing box.
constexpr int CaptionHeight = 26;

// Caption text colour, handed out by Fdaohang1::normalColour.
const QColor Ink(0x33, 0x3D, 0x4F);
// Shared by the consumption placement as its accent.
const QColor Rose(0xB0, 0x3A, 0x6F);
// Used for both the arrow shaft and the filled arrow head.
const QColor ArrowColour(0x9A, 0xA7, 0xB8);

// Selects which draw function paintEvent calls for a placement; its order differs from placements
// and carries no meaning.
enum class Picture { Purchase, Stock, Consumption, Members, Redeem };

// How one node's drawing is painted; placements[i] pairs with Fdaohang1::nodes()[i].
struct Placement {
    Picture picture;
    QPoint centre;  // of the drawing
    // Tint handed to the draw function, and also used for the thin bar along the top of the box.
    QColor accent;
};

// Same order as Fdaohang1::nodes().
const Placement placements[] = {
    {Picture::Purchase, {95, 185}, QColor(0xD9, 0x8C, 0x3F)},
    {Picture::Stock, {258, 185}, QColor(0x3E, 0x8E, 0x7E)},
    {Picture::Consumption, {421, 185}, Rose},
    {Picture::Redeem, {584, 185}, QColor(0xC8, 0x3C, 0x3C)},
    {Picture::Members, {421, 352}, QColor(0x3A, 0x6E, 0xB5)},
};

// Integer halving of DrawingSize: for centre {95,185} the box has left 45 and top 143, and
// measures 100 by 84.
QRect drawingRect(const QPoint &centre)
{
    return QRect(centre - QPoint(DrawingSize.width() / 2, DrawingSize.height() / 2), DrawingSize);
}

// Caption strip 10 px wider than the drawing on each side, starting 4 px under it. For centre
// {95,185} the drawing's bottom is 143+84-1 = 226, so the caption spans x 35 to 154 and y 230 to
// 255.
QRect captionRect(const QPoint &centre)
{
    const QRect d = drawingRect(centre);
    return QRect(d.left() - 10, d.bottom() + 4, d.width() + 20, CaptionHeight);
}

// Changes only the WindowText role, which is the one QLabel draws its text with; the widget's
// other palette roles are kept.
void setTextColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// Chooses a menu item the way the menu would: a disabled item does nothing.
void choose(QAction *action)
{
    // A null action (the lookup found none) is ignored as well as a disabled one.
    if (action && action->isEnabled())
        action->trigger();
}

// A caption on the picture: purple while the mouse is over it, a click chooses its menu item.
class HotCaption : public QLabel {
public:
    HotCaption(const QString &text, QAction *action, QWidget *parent)
        : QLabel(text, parent), action_(action)
    {
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(text);
        QFont f = font();
        f.setPointSize(12);
        f.setBold(true);
        setFont(f);
        // Starts in the normal colour; enterEvent and leaveEvent then switch between the two
        // colours Fdaohang1 exposes.
        setTextColour(this, Fdaohang1::normalColour());
    }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        setTextColour(this, Fdaohang1::hoverColour());
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        setTextColour(this, Fdaohang1::normalColour());
        QLabel::leaveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Chooses only when the left button is released inside the caption, so pressing and then
        // dragging off cancels, as with a button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            choose(action_);
        QLabel::mouseReleaseEvent(event);
    }

private:
    // May be null; this class never deletes it.
    QAction *action_;
};

// The invisible hot area over a drawing; the window paints the drawing underneath.
class HotArea : public QWidget {
public:
    // The widget draws nothing itself, so the caption text serves as its tooltip and accessible
    // name.
    HotArea(const QString &caption, QAction *action, QWidget *parent)
        : QWidget(parent), action_(action)
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(caption);
        setAccessibleName(caption);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Same release-inside rule as HotCaption, so a drawing and its caption behave alike.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            choose(action_);
        QWidget::mouseReleaseEvent(event);
    }

private:
    QAction *action_;
};

// The banner across the top.
class TopPicture : public QWidget {
public:
    // webSite_ may be null, in which case double clicks do nothing.
    TopPicture(QAction *webSite, QWidget *parent) : QWidget(parent), webSite_(webSite)
    {
        setToolTip(QStringLiteral("双点图片，打开官方网站"));
        setAccessibleName(QStringLiteral("双点图片，打开官方网站"));
    }

protected:
    // Only a left-button double click chooses the action; single clicks are ignored.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            choose(webSite_);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient runs diagonally from the banner's top-left to its bottom-right corner.
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(0x8E, 0x2B, 0x5C));
        g.setColorAt(1, QColor(0xE2, 0x8A, 0xAE));
        p.fillRect(rect(), g);
        // Soft rings on the right, the program's mark.
        p.setPen(QPen(QColor(255, 255, 255, 60), 10));
        p.setBrush(Qt::NoBrush);
        // The rings are positioned from the right edge. The lower ring reaches y 139, past the
        // 96-px banner, so the widget clips it to a partial arc.
        p.drawEllipse(QPoint(width() - 70, 30), 62, 62);
        p.setPen(QPen(QColor(255, 255, 255, 40), 6));
        p.drawEllipse(QPoint(width() - 150, 95), 44, 44);

        QFont title = font();
        title.setPointSize(20);
        title.setBold(true);
        p.setFont(title);
        p.setPen(Qt::white);
        // Title and subtitle keep a margin of about 28 px on both sides, since each rect's width
        // is reduced by twice its left offset.
        p.drawText(QRect(28, 14, width() - 56, 44), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("悦客通 美容美发版"));
        QFont sub = font();
        sub.setPointSize(11);
        p.setFont(sub);
        p.setPen(QColor(255, 255, 255, 220));
        p.drawText(QRect(30, 56, width() - 60, 26), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("业务导航图 — 店铺每天的工作，从进货到会员消费"));
    }

private:
    QAction *webSite_;
};

// Draws a shaft from from to to and a filled triangular head at to. The shaft stops 10 px short of
// to so its round cap stays under the tip. The head is made by turning a 13-px line pointing back
// from to by 28 degrees each way. The points must be more than 10 px apart for the shaft to point
// forward.
void arrow(QPainter &p, QPointF from, QPointF to)
{
    p.setPen(QPen(ArrowColour, 3, Qt::SolidLine, Qt::RoundCap));
    const QLineF line(from, to);
    QLineF shaft(from, line.pointAt(1 - 10 / line.length()));
    p.drawLine(shaft);
    QLineF back(to, from);
    back.setLength(13);
    QLineF left = back;
    left.setAngle(back.angle() + 28);
    QLineF right = back;
    right.setAngle(back.angle() - 28);
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(left.p2());
    head.lineTo(right.p2());
    head.closeSubpath();
    // The head is filled without an outline so its tip stays sharp.
    p.setPen(Qt::NoPen);
    p.setBrush(ArrowColour);
    p.drawPath(head);
}

// Leaves the painter's font and pen changed; later calls that do not set their own inherit them.
void arrowNote(QPainter &p, const QRectF &where, const QString &text)
{
    QFont f = p.font();
    f.setPointSize(9);
    p.setFont(f);
    p.setPen(QColor(0x7A, 0x86, 0x96));
    p.drawText(where, Qt::AlignCenter, text);
}

// --- the drawings, each in a box around its centre ----------------------------------------------

void drawParcel(QPainter &p, QPointF c, const QColor &accent)
{
    // Front face 40 by 30 of a box seen from above-right. The top and side faces are
    // parallelograms shifted 10 px up and right from the front's edges.
    const QRectF front(c.x() - 24, c.y() - 10, 40, 30);
    QPainterPath top;
    top.moveTo(front.topLeft());
    top.lineTo(front.topLeft() + QPointF(10, -10));
    top.lineTo(front.topRight() + QPointF(10, -10));
    top.lineTo(front.topRight());
    top.closeSubpath();
    QPainterPath side;
    side.moveTo(front.topRight());
    side.lineTo(front.topRight() + QPointF(10, -10));
    side.lineTo(front.bottomRight() + QPointF(10, -10));
    side.lineTo(front.bottomRight());
    side.closeSubpath();
    p.setPen(QPen(accent.darker(140), 1.5));
    p.setBrush(accent.lighter(125));
    // The top and side faces are painted before the front, so the front covers their shared edges.
    p.drawPath(top);
    p.setBrush(accent.darker(110));
    p.drawPath(side);
    p.setBrush(accent);
    p.drawRect(front);
    // Tape over the lid and down the front.
    p.setPen(QPen(QColor(0xF5, 0xE6, 0xC8), 4));
    // Tape runs 12 px down the front from the top edge and diagonally across the lid to its back
    // edge.
    p.drawLine(QPointF(front.center().x(), front.top()), QPointF(front.center().x(), front.top() + 12));
    p.drawLine(QPointF(front.center().x(), front.top()),
               QPointF(front.center().x() + 10, front.top() - 10));
    // A label.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A small white label near the front's bottom-left corner.
    p.drawRect(QRectF(front.left() + 5, front.bottom() - 11, 12, 7));
}

void drawShelves(QPainter &p, QPointF c, const QColor &accent)
{
    // A 60 by 52 frame centred on c, with two uprights and shelves 24 px below the top and 2 px
    // above the bottom.
    const QRectF frame(c.x() - 30, c.y() - 26, 60, 52);
    p.setPen(QPen(accent.darker(130), 3));
    p.setBrush(Qt::NoBrush);
    p.drawLine(frame.topLeft(), frame.bottomLeft());
    p.drawLine(frame.topRight(), frame.bottomRight());
    // Shelf heights; the items below are sized to sit on them.
    for (double y : {frame.top() + 24, frame.bottom() - 2})
        p.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    // Five colours for six items: goods[1] is used again for the last bottle.
    const QColor goods[] = {QColor(0xE8, 0xB0, 0x4A), QColor(0xD9, 0x6A, 0x8C), accent.lighter(130),
                            QColor(0x6C, 0x9B, 0xD2), QColor(0xE8, 0xB0, 0x4A)};
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.setBrush(goods[0]);
    p.drawRect(QRectF(frame.left() + 5, frame.top() + 8, 14, 15));
    p.setBrush(goods[1]);
    p.drawRoundedRect(QRectF(frame.left() + 22, frame.top() + 4, 10, 19), 3, 3);
    p.setBrush(goods[2]);
    p.drawRect(QRectF(frame.left() + 36, frame.top() + 11, 18, 12));
    p.setBrush(goods[3]);
    p.drawRect(QRectF(frame.left() + 6, frame.bottom() - 20, 20, 17));
    p.setBrush(goods[4]);
    p.drawRoundedRect(QRectF(frame.left() + 31, frame.bottom() - 23, 9, 20), 3, 3);
    p.setBrush(goods[1]);
    p.drawRoundedRect(QRectF(frame.left() + 43, frame.bottom() - 23, 9, 20), 3, 3);
}

void drawScissors(QPainter &p, QPointF c, const QColor &accent)
{
    // Two blades crossing at a pivot, two finger rings below.
    const QPointF pivot(c.x(), c.y() - 2);
    // Grey blades run upward from the pivot, and accent-coloured handles run downward to the
    // finger rings.
    p.setPen(QPen(QColor(0x8D, 0x99, 0xA8), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pivot, QPointF(c.x() - 16, c.y() - 30));
    p.drawLine(pivot, QPointF(c.x() + 16, c.y() - 30));
    p.setPen(QPen(accent, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pivot, QPointF(c.x() - 10, c.y() + 13));
    p.drawLine(pivot, QPointF(c.x() + 10, c.y() + 13));
    p.setBrush(Qt::NoBrush);
    // Rings are centred 8 px below each handle's end with radius 9, so each handle ends at a
    // ring's upper edge (c.y()+12 against c.y()+13).
    p.drawEllipse(QPointF(c.x() - 14, c.y() + 21), 9, 9);
    p.drawEllipse(QPointF(c.x() + 14, c.y() + 21), 9, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x55, 0x5F, 0x6D));
    // The pivot is drawn last so it covers the point where the four strokes meet.
    p.drawEllipse(pivot, 3.5, 3.5);
    // A few sparkles: the finished look.
    p.setPen(QPen(QColor(0xE8, 0xB0, 0x4A), 2, Qt::SolidLine, Qt::RoundCap));
    // Each sparkle is a plus sign with arms 4 px long.
    for (QPointF s : {QPointF(c.x() + 30, c.y() - 20), QPointF(c.x() - 30, c.y() - 8)}) {
        p.drawLine(s - QPointF(4, 0), s + QPointF(4, 0));
        p.drawLine(s - QPointF(0, 4), s + QPointF(0, 4));
    }
}

void drawMemberCard(QPainter &p, QPointF c, const QColor &accent)
{
    // A 64 by 42 card centred on c, filled with a lighter-to-darker diagonal gradient of the
    // accent.
    const QRectF card(c.x() - 32, c.y() - 21, 64, 42);
    QLinearGradient g(card.topLeft(), card.bottomRight());
    g.setColorAt(0, accent.lighter(120));
    g.setColorAt(1, accent.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(card, 6, 6);
    // The holder: head and shoulders.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(card.left() + 17, card.top() + 16), 6, 6);
    QPainterPath shoulders;
    shoulders.moveTo(card.left() + 6, card.bottom() - 6);
    // The curve's highest point is halfway between its end height (top+36) and its control
    // (top+18), at top+27. That leaves a gap under the head, whose bottom is at top+22.
    shoulders.quadTo(card.left() + 17, card.top() + 18, card.left() + 28, card.bottom() - 6);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    // Lines of text.
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(QRectF(card.left() + 34, card.top() + 10, 22, 4), 2, 2);
    p.drawRoundedRect(QRectF(card.left() + 34, card.top() + 19, 18, 4), 2, 2);
    p.drawRoundedRect(QRectF(card.left() + 34, card.top() + 28, 22, 4), 2, 2);
}

void drawGift(QPainter &p, QPointF c, const QColor &accent)
{
    // The lid is 8 px wider than the box and overlaps the box's top by 1 px.
    const QRectF box(c.x() - 22, c.y() - 6, 44, 30);
    const QRectF lid(c.x() - 26, c.y() - 16, 52, 11);
    p.setPen(QPen(accent.darker(140), 1.5));
    p.setBrush(accent);
    p.drawRect(box);
    p.setBrush(accent.lighter(115));
    p.drawRect(lid);
    const QColor gold(0xF2, 0xC1, 0x4E);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    // A vertical ribbon from the lid's top to the box's bottom, painted over both.
    p.drawRect(QRectF(c.x() - 4, lid.top(), 8, box.bottom() - lid.top()));
    // The bow.
    p.setPen(QPen(gold.darker(115), 1));
    // Two loops sitting on the lid, one each side of the ribbon.
    p.drawEllipse(QRectF(c.x() - 17, lid.top() - 13, 16, 12));
    p.drawEllipse(QRectF(c.x() + 1, lid.top() - 13, 16, 12));
    // A star for the points it is paid with.
    QPainterPath star;
    const QPointF s(c.x() + 30, c.y() - 24);
    // Ten points 36 degrees apart, starting straight up at -90 degrees. They alternate between
    // radius 7.5 (even i) and 3.0 (odd i), which gives a five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 3.0 : 7.5;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(s.x() + r * std::cos(a), s.y() + r * std::sin(a));
        // The first point starts the path and each later point extends it.
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(star);
}

}  // namespace

// Built once on the first call. The order must match placements, because the constructor and
// paintEvent pair entries by index.
const QList<Fdaohang1::Node> &Fdaohang1::nodes()
{
    static const QList<Node> list = {
        {u"采购商品", "actPurchase"},
        {u"商品类库存", "actInventory"},
        {u"会员消费", "actConsumption"},
        {u"兑换积分", "actRedeem"},
        {u"会员资料", "actMembers"},
    };
    return list;
}

// HotCaption reads both colours, so changing them affects every caption.
QColor Fdaohang1::normalColour() { return Ink; }
QColor Fdaohang1::hoverColour() { return QColor(0x80, 0x00, 0x80); }  // purple

Fdaohang1::Fdaohang1(ActionLookup actions, QWidget *parent)
    : QWidget(parent), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("Fdaohang1"));
    setWindowTitle(QStringLiteral("业务导航图"));
    // The size is fixed because every geometry here and in paintEvent is absolute within the 680
    // by 450 canvas.
    setFixedSize(CanvasWidth, CanvasHeight);
    // The background is filled from the palette's Window colour, so paintEvent only draws on top
    // of it.
    setAutoFillBackground(true);
    QPalette bg = palette();
    bg.setColor(QPalette::Window, QColor(0xFA, 0xF7, 0xF8));
    setPalette(bg);

    // With no lookup supplied, every action is null, so no caption or drawing reacts to clicks.
    auto lookup = [this](const char *name) {
        return actions_ ? actions_(QString::fromLatin1(name)) : nullptr;
    };

    Image1 = new TopPicture(lookup("actWebSite"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, CanvasWidth, BannerHeight);

    // Loops over nodes() while indexing placements with the same i; both have five entries.
    for (int i = 0; i < nodes().size(); ++i) {
        const Node &node = nodes()[i];
        const QString text = QString::fromUtf16(node.caption);
        const QString actionName = QString::fromLatin1(node.action);
        QAction *action = lookup(node.action);
        auto *caption = new HotCaption(text, action, this);
        // Names such as Label_actPurchase and Image_actPurchase; caption() and drawingArea() find
        // the widgets by these prefixes.
        caption->setObjectName(QStringLiteral("Label_") + actionName);
        caption->setGeometry(captionRect(placements[i].centre));
        auto *area = new HotArea(text, action, this);
        area->setObjectName(QStringLiteral("Image_") + actionName);
        area->setGeometry(drawingRect(placements[i].centre));
        // Without the permission the caption reads as unavailable, as the menu item does.
        if (action) {
            // Copies the action's enabled state to both widgets. It runs once now and again on
            // every QAction::changed, which also fires for changes other than enabling, to no
            // effect.
            auto follow = [caption, area, action] {
                caption->setEnabled(action->isEnabled());
                area->setEnabled(action->isEnabled());
            };
            follow();
            // The caption is the connection's context object, so the connection ends when the
            // caption is destroyed.
            connect(action, &QAction::changed, caption, follow);
        }
    }

    LabelBuild = new QLabel(Maker::build, this);
    LabelBuild->setObjectName(QStringLiteral("LabelBuild"));
    LabelBuild->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColour(LabelBuild, QColor(0x99, 0x99, 0x99));
    // Right-aligned in a 188-px strip that ends 12 px from the right edge (680-200+188 = 668),
    // near the bottom.
    LabelBuild->setGeometry(CanvasWidth - 200, CanvasHeight - 28, 188, 20);
}

// Matches only labels whose name starts with Label_. LabelBuild is skipped, because it does not
// start with Label_. Returns the first match, or null.
QLabel *Fdaohang1::caption(const QString &text) const
{
    for (auto *l : findChildren<QLabel *>())
        if (l->objectName().startsWith(QLatin1String("Label_")) && l->text() == text)
            return l;
    return nullptr;
}

// Maps the text to its node and finds the area by its Image_ name; null when the text is no
// caption or no such child exists.
QWidget *Fdaohang1::drawingArea(const QString &text) const
{
    for (const Node &node : nodes())
        if (QString::fromUtf16(node.caption) == text)
            return findChild<QWidget *>(QStringLiteral("Image_") + QString::fromLatin1(node.action));
    return nullptr;
}

void Fdaohang1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const auto centre = [](int i) { return QPointF(placements[i].centre); };
    // half is 56: the arrows start and end 6 px outside the 100-px-wide boxes.
    const double half = DrawingSize.width() / 2.0 + 6;
    // 采购商品 -> 商品类库存 -> 会员消费 -> 兑换积分 along the row, 会员资料 up into 会员消费.
    const char16_t *notes[] = {u"入库", u"出库", u"积分"};
    // Arrows join placements 0 to 1, 1 to 2 and 2 to 3. Each runs from 56 px right of one centre
    // to 56 px left of the next; for 0 to 1 that is x 151 to 202 at y 185.
    for (int i = 0; i < 3; ++i) {
        const QPointF from = centre(i) + QPointF(half, 0);
        const QPointF to = centre(i + 1) - QPointF(half, 0);
        arrow(p, from, to);
        // Each note sits in an 18-px strip 24 px above its arrow, as wide as the gap between the
        // two boxes.
        arrowNote(p, QRectF(from.x(), from.y() - 24, to.x() - from.x(), 18),
                  QString::fromUtf16(notes[i]));
    }
    // The upward arrow starts 48 px above the member card's centre: (421, 304).
    const QPointF cardTop = centre(4) - QPointF(0, DrawingSize.height() / 2.0 + 6);
    // It ends 6 px below the consumption caption: that caption's bottom is 255, so the end is
    // (421, 261).
    const QPointF consumptionBottom(centre(2).x(), captionRect(placements[2].centre).bottom() + 6);
    arrow(p, cardTop, consumptionBottom);
    // The note sits to the right of the upward arrow, 8 px below its tip.
    arrowNote(p, QRectF(cardTop.x() + 8, consumptionBottom.y() + 8, 80, 18), QStringLiteral("刷卡"));

    for (const Placement &place : placements) {
        // Inset by half a pixel so the 1-px outline falls on pixel centres and stays crisp.
        const QRectF box = QRectF(drawingRect(place.centre)).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor(0xE3, 0xDD, 0xE2), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 12, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(place.accent);
        // The accent bar is inset 18 px from each side and is 4 px tall, along the box's top edge.
        p.drawRoundedRect(QRectF(box.left() + 18, box.top(), box.width() - 36, 4), 2, 2);
        // The picture centre is moved 3 px down to clear the accent bar.
        const QPointF c = box.center() + QPointF(0, 3);
        // save and restore keep each picture's pen and brush changes from carrying into the next
        // box.
        p.save();
        switch (place.picture) {
        case Picture::Purchase: drawParcel(p, c, place.accent); break;
        case Picture::Stock: drawShelves(p, c, place.accent); break;
        case Picture::Consumption: drawScissors(p, c, place.accent); break;
        case Picture::Members: drawMemberCard(p, c, place.accent); break;
        case Picture::Redeem: drawGift(p, c, place.accent); break;
        }
        p.restore();
    }
}

void Fdaohang1::closeEvent(QCloseEvent *event)
{
    // Emitted on every close request before the base class handles it; this override never ignores
    // the event.
    emit closed();
    QWidget::closeEvent(event);
}
