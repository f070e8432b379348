/*
 * Implements the dialog controls as window objects with Qt widgets behind them; the spin button is
 * the exception and paints itself. The objects hold the items, selection, text and time and push
 * them into the widget with its signals blocked, while a button's check mark lives in the widget.
 * User input travels the other way: a Qt signal reaches the object through Live, a method such as
 * Click or ChooseItem updates the state, and NotifyParent then tells the parent window. Widget
 * code keeps the WndImpl and not the object, so SubclassControl can put another object behind a
 * living widget.
 */
#include "platform/ui/Controls.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>
#include <cctype>

#include "platform/core/SystemMetrics.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/GdiPrivate.h"
#include "platform/ui/ResourceImagesPrivate.h"
#include "platform/ui/WndPrivate.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

namespace {

// Window text is held as GBK bytes and Qt text as UTF-16, so text crosses between them by way of
// UTF-8. Lengths differ on the two sides: a common Chinese character counts two in a CString and
// one in a QString.
QString ToQt(const CString& gbk) { return QString::fromStdString(Utf8FromGbk(gbk)); }
CString FromQt(const QString& s) { return GbkFromUtf8(s.toStdString()); }

// The window whose widget this is, while it lives (a subclassed control
// answers with its new object).
CWnd* Live(WndImpl* impl) { return CWnd::FromHandlePermanent(impl); }

QWidget* WidgetOf(const CWnd* pWnd) { return WndImpl::Widget(pWnd); }

// Takes the face from DialogLogFont but states the size itself in points. The two must agree: 12
// pixels at 96 dots per inch are 12 * 72 / 96 = 9 points.
QFont DialogFont()
{
    const LOGFONT& lf = DialogLogFont();
    QFont f(QString::fromStdString(InstalledFamilyForFace(lf.lfFaceName)));
    f.setPointSize(9);
    return f;
}

// Keeps the window system's focus in step with the toolkit's: a click into
// a control's widget makes it the focus window.
class FocusFollower : public QObject {
public:
    FocusFollower(WndImpl* impl, QObject* parent) : QObject(parent), m_impl(impl) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The comparison leaves alone a window that already has the toolkit's focus, so a focus
        // change that began there is not started a second time from the widget.
        if (e->type() == QEvent::FocusIn)
            if (CWnd* w = Live(m_impl); w && CWnd::GetFocus() != w)
                w->SetFocus();
        // False lets the event go on to the widget, which still needs it for its caret and focus
        // frame.
        return false;
    }

private:
    WndImpl* m_impl;
};

// Common set-up that the factories below run on a new widget. The filter is made a child of the
// widget, so Qt deletes it together with the widget.
void Prepare(QWidget* w, WndImpl* impl)
{
    w->setFont(DialogFont());
    w->installEventFilter(new FocusFollower(impl, w));
}

// Fold of one ASCII letter; GBK lead and trail bytes pass unchanged.
int CompareNoCaseGbk(const CString& a, const CString& b)
{
    // Read as unsigned, because a plain char may be signed; a GBK lead byte would then be
    // negative, fail the test against 0x80 and sort before the ASCII letters.
    const auto* pa = reinterpret_cast<const unsigned char*>(static_cast<const char*>(a));
    const auto* pb = reinterpret_cast<const unsigned char*>(static_cast<const char*>(b));
    const int la = a.GetLength();
    const int lb = b.GetLength();
    int i = 0;
    int j = 0;
    while (i < la && j < lb) {
        if (pa[i] >= 0x80 || pb[j] >= 0x80) {
            // Whole characters compare byte by byte; a trail byte is never folded.
            const int na = (pa[i] >= 0x80 && i + 1 < la) ? 2 : 1;
            const int nb = (pb[j] >= 0x80 && j + 1 < lb) ? 2 : 1;
            for (int k = 0; k < std::min(na, nb); ++k)
                if (pa[i + k] != pb[j + k])
                    return pa[i + k] < pb[j + k] ? -1 : 1;
            // Reached when the shared bytes are equal but one string ends in a lone lead byte,
            // which counts as a character of one byte. The shorter one sorts first. An ASCII
            // letter against a two-byte character has already been decided by the first byte.
            if (na != nb)
                return na < nb ? -1 : 1;
            i += na;
            j += nb;
            continue;
        }
        // Both bytes are below 0x80 here, so folding cannot touch half a character. "a" against
        // "B" gives 97 against 98 and sorts first, where the raw bytes 97 and 66 would say the
        // opposite.
        const int ca = std::tolower(pa[i]);
        const int cb = std::tolower(pb[j]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // One string has run out with everything before it equal, so the longer one sorts after it:
    // "abc" comes after "AB".
    if (i < la)
        return 1;
    if (j < lb)
        return -1;
    return 0;
}

// TRUE when prefix is a whole-character prefix of text, ignoring case.
bool HasPrefixNoCase(const CString& text, const CString& prefix)
{
    // Lengths are bytes, the unit in which Left cuts as well. An empty prefix passes both tests
    // and so matches any text.
    if (prefix.GetLength() > text.GetLength())
        return false;
    const CString head = text.Left(prefix.GetLength());
    return CompareNoCaseGbk(head, prefix) == 0;
}

// Draws one owner-drawn item into the painter: the control (or its parent,
// through WM_DRAWITEM) draws it on a memory context of the item's size.
template <class Ctl>
void PaintOwnerItem(Ctl* ctl, UINT ctlType, QPainter& p, const QRect& r, UINT itemID, UINT state, DWORD_PTR data)
{
    // An empty rectangle would ask for a bitmap without size, so it is left out before anything is
    // created.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, r.width(), r.height());
    CBitmap* old = dc.SelectObject(&bitmap);
    const RECT all{0, 0, r.width(), r.height()};
    // The background is filled first, in the highlight colour for a selected item, so an owner
    // that draws nothing still leaves a plain row.
    dc.FillSolidRect(&all, GetSysColor((state & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // The item rectangle starts at 0, 0 because the bitmap holds this one item and not the whole
    // control. Drawing code must therefore place things relative to rcItem; the shift to the real
    // position happens when the image is copied to r.topLeft().
    DRAWITEMSTRUCT dis{ctlType, static_cast<UINT>(ctl->GetDlgCtrlID()), itemID, ODA_DRAWENTIRE, state,
                       ctl->m_hWnd, dc.m_hDC, all, data};
    CWnd* parent = ctl->GetParent();
    const LRESULT handled =
        parent ? parent->SendMessage(WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis)) : 0;
    // A zero answer from the parent, or having no parent, means nobody has drawn the item yet, so
    // the control's own DrawItem gets its turn.
    if (!handled)
        ctl->DrawItem(&dis);
    // The bitmap leaves the context before its picture is read and before the local objects are
    // destroyed.
    dc.SelectObject(old);
    if (BitmapData* data2 = AsBitmap(bitmap.m_hObject))
        p.drawImage(r.topLeft(), data2->image);
}

// ---------------------------------------------------------------------------
// Widgets

// Asks for the label's colours before each repaint.
class LabelColours : public QObject {
public:
    LabelColours(WndImpl* impl, QObject* parent) : QObject(parent), m_impl(impl) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        auto* label = dynamic_cast<CStatic*>(Live(m_impl));
        auto* w = qobject_cast<QWidget*>(o);
        if (!label || !w)
            return false;
        // Nothing is drawn into this context. It is a place where the parent or the label can set
        // a text colour, which is read back afterwards and compared with the colour the context
        // started with.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        const COLORREF standardText = dc.GetTextColor();
        CWnd* parent = label->GetParent();
        auto brush = parent ? reinterpret_cast<HBRUSH>(parent->SendMessage(
                                  WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc.m_hDC), reinterpret_cast<LPARAM>(label->m_hWnd)))
                            : nullptr;
        // The parent is asked first; the label's own CtlColor is the second choice, for a parent
        // that returns no brush.
        if (!brush)
            brush = label->CtlColor(&dc, CTLCOLOR_STATIC);
        // With no brush and an unchanged text colour nobody has asked for colours, so the palette
        // stays as it is, including the link colour set by SetLink.
        if (!brush && dc.GetTextColor() == standardText)
            return false;
        QPalette pal = w->palette();
        if (const BrushData* b = brush ? AsBrush(brush) : nullptr) {
            pal.setColor(QPalette::Window, QColor(GetRValue(b->color), GetGValue(b->color), GetBValue(b->color)));
            w->setAutoFillBackground(true);
        }
        const COLORREF text = dc.GetTextColor();
        pal.setColor(QPalette::WindowText, QColor(GetRValue(text), GetGValue(text), GetBValue(text)));
        // Setting a palette makes the widget repaint, and that repaint comes through this filter
        // again. The comparison ends the round: on the second pass the colours are equal and
        // nothing more is set.
        if (pal != w->palette())
            w->setPalette(pal);
        return false;
    }

private:
    WndImpl* m_impl;
};

QWidget* MakeLabel(WndImpl* impl, QWidget* parent)
{
    auto* w = new QLabel(parent);
    Prepare(w, impl);
    w->installEventFilter(new LabelColours(impl, w));
    // The low two style bits hold the alignment. Values other than SS_CENTER and SS_RIGHT come out
    // left-aligned.
    const DWORD align = impl->style & 0x3;
    w->setAlignment((align == SS_CENTER ? Qt::AlignHCenter : align == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                    Qt::AlignVCenter);
    return w;
}

class OwnerDrawButton : public QPushButton {
public:
    OwnerDrawButton(WndImpl* impl, QWidget* parent) : QPushButton(parent), m_impl(impl) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        auto* button = static_cast<CButton*>(Live(m_impl));
        if (!button)
            return;
        QPainter p(this);
        // The widget's live state is translated into owner-draw flags at each paint, so the
        // drawing code need not ask Qt. Several flags can be set together, as for a focused button
        // that is held down.
        UINT state = 0;
        if (isDown())
            state |= ODS_SELECTED;
        if (!isEnabled())
            state |= ODS_DISABLED;
        if (hasFocus())
            state |= ODS_FOCUS;
        PaintOwnerItem(button, ODT_BUTTON, p, rect(), 0, state, 0);
    }

private:
    WndImpl* m_impl;
};

QWidget* MakeButton(WndImpl* impl, QWidget* parent)
{
    QAbstractButton* b = nullptr;
    switch (impl->style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: b = new QCheckBox(parent); break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* r = new QRadioButton(parent);
        r->setAutoExclusive(false); // groups follow WS_GROUP, handled by Click
        b = r;
        break;
    }
    // A group box is not a QAbstractButton in Qt. It returns early and gets no click connection,
    // and CButton::DefWindowProc likewise has to treat it apart when setting its title.
    case BS_GROUPBOX: {
        auto* g = new QGroupBox(parent);
        Prepare(g, impl);
        return g;
    }
    case BS_OWNERDRAW: b = new OwnerDrawButton(impl, parent); break;
    default: {
        auto* p = new QPushButton(parent);
        // Qt would let a push button in a dialog become the default button by taking the focus.
        // With this off, the style alone decides which button is the default.
        p->setAutoDefault(false);
        p->setDefault((impl->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        b = p;
        break;
    }
    }
    Prepare(b, impl);
    // The button's own checking is ours: a click goes through Click.
    if (b->isCheckable()) {
        // Qt has already toggled the mark when clicked arrives. For an unchecked BS_AUTOCHECKBOX
        // the mark goes on by Qt, off again here, and on once more in Click. A plain BS_CHECKBOX
        // stays off after Click, and its parent decides in BN_CLICKED whether to check it.
        QObject::connect(b, &QAbstractButton::clicked, b, [impl, b](bool) {
            if (auto* button = static_cast<CButton*>(Live(impl))) {
                const QSignalBlocker block(b);
                b->setChecked(!b->isChecked()); // undo the toolkit's toggle
                button->Click();
            }
        });
    } else {
        QObject::connect(b, &QAbstractButton::clicked, b, [impl](bool) {
            if (auto* button = static_cast<CButton*>(Live(impl)))
                button->Click();
        });
    }
    return b;
}

QWidget* MakeEdit(WndImpl* impl, QWidget* parent)
{
    if (impl->style & ES_MULTILINE) {
        auto* e = new QPlainTextEdit(parent);
        Prepare(e, impl);
        e->setReadOnly((impl->style & ES_READONLY) != 0);
        // textChanged also fires when the program sets the text, which is why CEdit blocks signals
        // around setPlainText; otherwise EN_CHANGE would go out twice. The text is stored before
        // the parent is told, so that a handler asking for it gets the new one.
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [impl, e] {
            if (CWnd* w = Live(impl)) {
                impl->text = FromQt(e->toPlainText());
                NotifyParent(w, EN_CHANGE);
            }
        });
        return e;
    }
    auto* e = new QLineEdit(parent);
    Prepare(e, impl);
    e->setReadOnly((impl->style & ES_READONLY) != 0);
    if (impl->style & ES_NUMBER)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    // textEdited reports the user's typing and not setText, unlike the signal of the multi-line
    // widget above.
    QObject::connect(e, &QLineEdit::textEdited, e, [impl](const QString& text) {
        if (CWnd* w = Live(impl)) {
            impl->text = FromQt(text);
            NotifyParent(w, EN_CHANGE);
        }
    });
    return e;
}

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(WndImpl* impl, QObject* parent) : QStyledItemDelegate(parent), m_impl(impl) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    WndImpl* m_impl;
};

// The toolkit's box is never editable itself: a drop-down box's edit part
// is a child window of its own, laid over the selection field.
class ComboWidget : public QComboBox {
public:
    ComboWidget(WndImpl* impl, QWidget* parent) : QComboBox(parent), m_impl(impl) {}
    void showPopup() override;
    void hidePopup() override
    {
        // The list is closed first, so a parent that handles CBN_CLOSEUP finds it already gone.
        QComboBox::hidePopup();
        if (CWnd* w = Live(m_impl))
            NotifyParent(w, CBN_CLOSEUP);
    }
    void PlaceEditPart();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override
    {
        QComboBox::resizeEvent(e);
        PlaceEditPart();
    }

private:
    WndImpl* m_impl;
};

QWidget* MakeCombo(WndImpl* impl, QWidget* parent)
{
    auto* c = new ComboWidget(impl, parent);
    Prepare(c, impl);
    c->setEditable(false);
    if (impl->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
        c->setItemDelegate(new OwnerDrawDelegate(impl, c));
    // activated comes from a choice by the user, also when the item chosen is the current one.
    // CBN_SELCHANGE is therefore sent even if the selection stays the same.
    QObject::connect(c, &QComboBox::activated, c, [impl](int index) {
        if (auto* combo = static_cast<CComboBox*>(Live(impl)))
            combo->ChooseItem(index);
    });
    return c;
}

QWidget* MakeList(WndImpl* impl, QWidget* parent)
{
    auto* l = new QListWidget(parent);
    Prepare(l, impl);
    // The row can change without the user, so the list must have the focus for the change to count
    // as a choice. A row of -1, meaning none, is turned away by ChooseItem.
    QObject::connect(l, &QListWidget::currentRowChanged, l, [impl, l](int row) {
        auto* list = static_cast<CListBox*>(Live(impl));
        if (list && l->hasFocus())
            list->ChooseItem(row);
    });
    return l;
}

QWidget* MakeDateTime(WndImpl* impl, QWidget* parent)
{
    auto* d = new QDateTimeEdit(parent);
    Prepare(d, impl);
    d->setCalendarPopup(true);
    // The widget has no control object of its own to ask, so its date and time are put together
    // again as a COleDateTime. ChooseTime drops a value equal to the one it holds.
    QObject::connect(d, &QDateTimeEdit::dateTimeChanged, d, [impl](const QDateTime& t) {
        if (auto* ctl = static_cast<CDateTimeCtrl*>(Live(impl)))
            ctl->ChooseTime(COleDateTime(t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                         t.time().minute(), t.time().second()));
    });
    return d;
}

} // namespace

// Gives the widget classes access to a box's item list and row heights. An index outside the list
// gives a null item, which the callers draw with item data 0. A height below zero means not set:
// the item's own height comes first, then the height shared by the box, then 16.
struct ComboAccess {
    static CComboBox::Item* ItemAt(CComboBox* c, int i)
    {
        return (i >= 0 && i < static_cast<int>(c->m_items.size())) ? &c->m_items[static_cast<std::size_t>(i)]
                                                                   : nullptr;
    }
    static int Height(CComboBox* c, int i)
    {
        if (const CComboBox::Item* item = ItemAt(c, i); item && item->height >= 0)
            return item->height;
        return c->m_nFixedHeight >= 0 ? c->m_nFixedHeight : 16;
    }
};

void OwnerDrawDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto* combo = static_cast<CComboBox*>(Live(m_impl));
    if (!combo)
        return;
    const auto* item = ComboAccess::ItemAt(combo, index.row());
    UINT state = 0;
    if (option.state & QStyle::State_Selected)
        state |= ODS_SELECTED;
    PaintOwnerItem(combo, ODT_COMBOBOX, *p, option.rect, static_cast<UINT>(index.row()), state, item ? item->data : 0);
}

// This takes the heights that Measure or SetItemHeight stored and sends no message itself. Heights
// must therefore be known before the list asks for them.
QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto* combo = static_cast<CComboBox*>(Live(m_impl));
    const int h = combo ? ComboAccess::Height(combo, index.row()) : 16;
    return QSize(option.rect.width(), h);
}

void ComboWidget::showPopup()
{
    auto* combo = static_cast<CComboBox*>(Live(m_impl));
    // The parent hears CBN_DROPDOWN before the list opens, so it can still fill it. Its handler
    // may also destroy the box or subclass it, which is why Live is asked again before combo is
    // used below.
    if (combo)
        NotifyParent(combo, CBN_DROPDOWN);
    // The dropped list may be wider than the box, never narrower.
    if (combo && Live(m_impl) == combo)
        view()->setMinimumWidth(std::max(combo->GetDroppedWidth(), width()));
    QComboBox::showPopup();
}

void ComboWidget::PlaceEditPart()
{
    auto* combo = static_cast<CComboBox*>(Live(m_impl));
    QWidget* edit = combo ? WidgetOf(combo->GetEditPart()) : nullptr;
    if (!edit)
        return;
    // The style is asked where the text field lies, so the edit part covers the text but leaves
    // the arrow button free. A box without an edit part has returned above.
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    edit->setGeometry(style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this));
}

void ComboWidget::paintEvent(QPaintEvent* e)
{
    auto* combo = static_cast<CComboBox*>(Live(m_impl));
    // Three cases use Qt's painting: no object behind the widget, a box that is not owner-drawn,
    // and a box whose edit part lies over the field and shows the text itself.
    if (!combo || !combo->IsOwnerDraw() || combo->GetEditPart()) {
        QComboBox::paintEvent(e);
        return;
    }
    // The selection field of an owner-drawn box is drawn by its owner too.
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // Text and icon are removed so that Qt draws just the frame and the arrow; the owner's picture
    // then goes into the field.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    const int sel = combo->GetCurSel();
    // With nothing selected the field stays blank and the owner is not called. Otherwise
    // ODS_COMBOBOXEDIT tells the drawing code that this is the field and not a row of the list.
    if (sel >= 0) {
        const auto* item = ComboAccess::ItemAt(combo, sel);
        PaintOwnerItem(combo, ODT_COMBOBOX, p, field, static_cast<UINT>(sel), ODS_COMBOBOXEDIT, item ? item->data : 0);
    }
}

// ---------------------------------------------------------------------------

void NotifyParent(CWnd* pControl, UINT nCode)
{
    if (!pControl || !pControl->m_hWnd)
        return;
    CWnd* parent = pControl->GetParent();
    if (!parent)
        return;
    // The control's id goes into the low word and the code into the high word: id 1001 with
    // EN_CHANGE (0x0300) gives 0x030003E9. SendMessage returns after the parent's handler has run,
    // so a caller must have its own state in order before this call, and the handler may have
    // changed or destroyed the control by the time it returns.
    parent->SendMessage(WM_COMMAND, MAKELONG(static_cast<WORD>(pControl->GetDlgCtrlID()), static_cast<WORD>(nCode)),
                        reinterpret_cast<LPARAM>(pControl->m_hWnd));
}

// Moves a window from one object to another without touching the widget. The window alone moves:
// items, selection and other members of the old object are not copied, so a control is best
// subclassed before it is filled. On success the old object is left without a window.
BOOL SubclassControl(CWnd* pControl, CWnd* pNewObject)
{
    if (!pControl || !pNewObject || !pControl->m_hWnd)
        return FALSE;
    if (pControl == pNewObject)
        return TRUE;
    // The new object must not have a window yet. Focus and capture are not handed over here, so a
    // control that holds either is refused.
    if (pNewObject->m_hWnd || CWnd::GetFocus() == pControl || CWnd::GetCapture() == pControl)
        return FALSE;
    WndImpl* impl = pControl->m_hWnd;
    // From here on Live answers with the new object, so the widget's signals and painting go to
    // it.
    impl->wnd = pNewObject;
    pNewObject->m_hWnd = impl;
    pControl->m_hWnd = nullptr;
    // The new object takes the old one's place in the parent's list. The order of that list
    // matters, because CButton::Click finds the radio group by it.
    if (impl->parent && impl->parent->m_hWnd)
        for (CWnd*& child : impl->parent->m_hWnd->children)
            if (child == pControl)
                child = pNewObject;
    // The window's own children (a combo box's edit part) now have the new
    // object for their parent.
    for (CWnd* child : impl->children)
        if (child->m_hWnd && child->m_hWnd->parent == pControl)
            child->m_hWnd->parent = pNewObject;
    return TRUE;
}

BOOL GrabWindow(CWnd* pWnd, CBitmap& bitmap)
{
    QWidget* w = WidgetOf(pWnd);
    if (!w)
        return FALSE;
    // Pending painting is carried out first, so that the picture shows the current state and not
    // the last one drawn.
    if (pWnd->m_hWnd->update.isEmpty() == false)
        pWnd->UpdateWindow();
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The caller's earlier bitmap is released at this point. A failure further down therefore
    // returns FALSE with the old picture gone.
    bitmap.DeleteObject();
    if (!bitmap.CreateCompatibleBitmap(nullptr, image.width(), image.height()))
        return FALSE;
    BitmapData* data = AsBitmap(bitmap.m_hObject);
    if (!data)
        return FALSE;
    data->image = image;
    return TRUE;
}

const LOGFONT& DialogLogFont()
{
    // Built on the first call and shared afterwards. The negative height asks for the height of
    // the characters themselves, not of the whole line cell.
    static const LOGFONT lf = [] {
        LOGFONT f{};
        f.lfHeight = -12; // 9 points at 96 dots per inch
        f.lfWeight = 400;
        f.lfCharSet = 134; // GB2312
        const CString face = "宋体";
        std::snprintf(f.lfFaceName, sizeof(f.lfFaceName), "%s", static_cast<const char*>(face));
        return f;
    }();
    return lf;
}

// ---------------------------------------------------------------------------
// CStatic

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The factory is set directly before the creation it is meant for. Keep the two calls together
    // here and in the other Create methods, with no other window created between them.
    SetNextWidgetFactory(&MakeLabel);
    if (!CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    if (auto* l = qobject_cast<QLabel*>(WidgetOf(this)))
        l->setText(ToQt(lpszText ? lpszText : ""));
    return TRUE;
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
    // The base class has taken the text before it is copied to the label. While an icon is shown
    // the label keeps its picture, because setText would replace it; the stored text comes back
    // with SetIcon(0).
    if (message == WM_SETTEXT && m_hWnd)
        if (auto* l = qobject_cast<QLabel*>(WidgetOf(this)); l && !m_nIcon)
            l->setText(ToQt(m_hWnd->text));
    return r;
}

HBRUSH CStatic::CtlColor(CDC*, UINT) { return nullptr; }

UINT CStatic::SetIcon(UINT nIconId)
{
    const UINT old = m_nIcon;
    m_nIcon = nIconId;
    if (auto* l = qobject_cast<QLabel*>(WidgetOf(this))) {
        // The program's own icons come first. An id without one is taken as a system message icon:
        // 32514 shows the question mark, and an id not in the list shows the information sign. Id
        // 0 puts the window text back.
        if (nIconId && AfxHasImage(ImageKind::Icon, nIconId)) {
            l->setPixmap(QPixmap::fromImage(ResourceImage(ImageKind::Icon, nIconId)));
        } else if (nIconId) {
            // The window system's message icons are the toolkit's, by kind.
            const QStyle::StandardPixmap kind = nIconId == 32513   ? QStyle::SP_MessageBoxCritical
                                                : nIconId == 32514 ? QStyle::SP_MessageBoxQuestion
                                                : nIconId == 32515 ? QStyle::SP_MessageBoxWarning
                                                                   : QStyle::SP_MessageBoxInformation;
            l->setPixmap(l->style()->standardIcon(kind).pixmap(32, 32));
        } else {
            l->setText(ToQt(m_hWnd ? m_hWnd->text : CString()));
        }
    }
    return old;
}

// Sets cursor, underline and colour on the widget together. The colour is not final: LabelColours
// can replace it at the next paint if the parent supplies colours for the label.
void CStatic::SetLink(BOOL bLink)
{
    m_bLink = bLink;
    if (QWidget* w = WidgetOf(this)) {
        w->setCursor(bLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QFont f = w->font();
        f.setUnderline(bLink != FALSE);
        w->setFont(f);
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, bLink ? QColor(0, 0, 255) : QColor(0, 0, 0));
        w->setPalette(pal);
    }
}

BOOL CStatic::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Returning TRUE marks the cursor as set, so the default handling does not put the arrow back
    // over the link.
    if (m_bLink) {
        ::SetCursor(AfxLoadCursor(IDC_HAND));
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CStatic::OnLButtonUp(UINT nFlags, CPoint point)
{
    // A link reports clicks even without SS_NOTIFY; other labels need that style.
    if (m_bLink || (GetStyle() & SS_NOTIFY))
        NotifyParent(this, STN_CLICKED);
    CWnd::OnLButtonUp(nFlags, point);
}

// ---------------------------------------------------------------------------
// CButton

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    SetNextWidgetFactory(&MakeButton);
    if (!CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // The factory made the widget without a caption. Setting the text now, with the window in
    // place, sends it through DefWindowProc below and so onto the widget.
    SetWindowText(lpszCaption);
    return TRUE;
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
    if (message == WM_SETTEXT && m_hWnd) {
        if (auto* b = qobject_cast<QAbstractButton*>(WidgetOf(this)))
            b->setText(ToQt(m_hWnd->text));
        else if (auto* g = qobject_cast<QGroupBox*>(WidgetOf(this)))
            g->setTitle(ToQt(m_hWnd->text));
    }
    return r;
}

// The widget itself holds the check mark. Without a checkable widget the answer is BST_UNCHECKED,
// and no third state is reported.
int CButton::GetCheck() const
{
    auto* b = qobject_cast<QAbstractButton*>(WidgetOf(this));
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    // Push buttons and group boxes are left alone. A value other than BST_CHECKED clears the mark,
    // and since signals are blocked the change is not announced.
    if (auto* b = qobject_cast<QAbstractButton*>(WidgetOf(this)); b && b->isCheckable()) {
        const QSignalBlocker block(b);
        b->setChecked(nCheck == BST_CHECKED);
    }
}

// The one way for a click, from the widget or from the program. A disabled button ignores it. Just
// the two AUTO styles change their mark here; for the others the parent does so when BN_CLICKED
// arrives.
void CButton::Click()
{
    if (!m_hWnd || !IsWindowEnabled())
        return;
    const UINT type = GetButtonStyle();
    if (type == BS_AUTOCHECKBOX) {
        SetCheck(GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    } else if (type == BS_AUTORADIOBUTTON) {
        // The group runs from the last radio button with WS_GROUP before
        // this one to the next window that starts a group.
        CWnd* parent = GetParent();
        const int n = parent ? parent->GetChildCount() : 0;
        int self = -1;
        for (int i = 0; i < n; ++i)
            if (parent->GetChild(i) == this)
                self = i;
        // Take the children: 0 a frame, 1 a radio button with WS_GROUP, 2 and 3 radio buttons, 4
        // OK with WS_GROUP. A click on 3 walks back to 1, then clears 1 and 2, checks 3 and stops
        // at 4. If no child before it has WS_GROUP, the group starts at child 0.
        int first = self;
        while (first > 0 && !(parent->GetChild(first)->GetStyle() & WS_GROUP))
            --first;
        for (int i = first; i < n; ++i) {
            CWnd* w = parent->GetChild(i);
            if (i > first && (w->GetStyle() & WS_GROUP))
                break;
            if (auto* b = dynamic_cast<CButton*>(w); b && b->GetButtonStyle() == BS_AUTORADIOBUTTON)
                b->SetCheck(b == this ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    // Sent after the marks are settled, so that a handler calling GetCheck on the group sees the
    // new choice.
    NotifyParent(this, BN_CLICKED);
}

UINT CButton::SetBitmapId(UINT nBitmapId)
{
    const UINT old = m_nBitmap;
    m_nBitmap = nBitmapId;
    if (auto* b = qobject_cast<QAbstractButton*>(WidgetOf(this))) {
        // A missing picture leaves the caption alone (the registry reports it).
        const QImage picture = nBitmapId ? ResourceImage(ImageKind::Bitmap, nBitmapId) : QImage();
        // A null picture clears the icon. The icon size is set to that of the picture because Qt
        // would otherwise shrink a larger one to its default size.
        b->setIcon(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
        if (!picture.isNull())
            b->setIconSize(picture.size());
    }
    return old;
}

// The last resort of owner drawing. If neither the parent nor a derived class draws, the plain
// background from PaintOwnerItem is what remains.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// ---------------------------------------------------------------------------
// CEdit

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    SetNextWidgetFactory(&MakeEdit);
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Setting the text is handled here completely, without the base class. The stored text changes
    // first, then the widget with its signals blocked, and one EN_CHANGE goes out at the end. A
    // program's own SetWindowText thus notifies the parent just as typing does.
    if (message != WM_SETTEXT || !m_hWnd)
        return CWnd::DefWindowProc(message, wParam, lParam);
    m_hWnd->text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : "";
    QWidget* w = WidgetOf(this);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QSignalBlocker block(e);
        e->setText(ToQt(m_hWnd->text));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        const QSignalBlocker block(m);
        m->setPlainText(ToQt(m_hWnd->text));
    }
    NotifyParent(this, EN_CHANGE);
    return TRUE;
}

void CEdit::LimitText(int nChars)
{
    // Zero or less means no limit of the program's own, and the widget then gets 32767, Qt's usual
    // maximum. The count is in Qt characters: a limit of 4 admits four Chinese characters, which
    // are eight GBK bytes. TypeText cuts by the same member.
    m_nLimit = std::max(0, nChars);
    if (auto* e = qobject_cast<QLineEdit*>(WidgetOf(this)))
        e->setMaxLength(m_nLimit > 0 ? m_nLimit : 32767);
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    if (!m_hWnd)
        return FALSE;
    // The style changes together with the widget because TypeText reads the style, not the widget,
    // to decide whether typing is allowed.
    ModifyStyle(bReadOnly ? 0 : ES_READONLY, bReadOnly ? ES_READONLY : 0);
    QWidget* w = WidgetOf(this);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(bReadOnly != FALSE);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setReadOnly(bReadOnly != FALSE);
    return TRUE;
}

void CEdit::SetSel(int nStart, int nEnd, BOOL)
{
    if (auto* e = qobject_cast<QLineEdit*>(WidgetOf(this))) {
        const int len = static_cast<int>(e->text().size());
        // A negative start removes the selection. A negative or too large end means the end of the
        // text: in "abcdef", SetSel(2, -1) gives end 6 and selects four characters from position
        // 2. SetSel(0, -1) selects the whole text.
        if (nStart < 0) {
            e->deselect();
            return;
        }
        const int end = (nEnd < 0 || nEnd > len) ? len : nEnd;
        e->setSelection(std::min(nStart, len), end - std::min(nStart, len));
    }
}

void CEdit::GetSel(int& nStart, int& nEnd) const
{
    nStart = nEnd = 0;
    // Without a selection both values are the caret position. Positions count Qt characters and
    // not GBK bytes, so they do not index into the CString of the same text.
    if (auto* e = qobject_cast<QLineEdit*>(WidgetOf(this))) {
        if (e->hasSelectedText()) {
            nStart = e->selectionStart();
            nEnd = e->selectionEnd();
        } else {
            nStart = nEnd = e->cursorPosition();
        }
    }
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL)
{
    if (auto* e = qobject_cast<QLineEdit*>(WidgetOf(this))) {
        e->insert(ToQt(lpszNewText ? lpszNewText : ""));
        // Read back from the widget, since its validator and maximum length may have let in less
        // than was asked for.
        m_hWnd->text = FromQt(e->text());
        NotifyParent(this, EN_CHANGE);
    }
}

// Acts as the user's typing for program code, but replaces the whole text instead of adding to it.
// As for a real user, a disabled or read-only field takes nothing.
void CEdit::TypeText(LPCTSTR lpszText)
{
    if (!m_hWnd || !IsWindowEnabled() || (GetStyle() & ES_READONLY))
        return;
    QString text = ToQt(lpszText ? lpszText : "");
    if (GetStyle() & ES_NUMBER)
        text.remove(QRegularExpression("[^0-9]"));
    // The cut comes after the digit filter, so dropped letters use up no room: "a123" with a limit
    // of 3 gives "123", where cutting first would leave "12".
    if (m_nLimit > 0 && text.size() > m_nLimit)
        text.truncate(m_nLimit);
    m_hWnd->text = FromQt(text);
    QWidget* w = WidgetOf(this);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QSignalBlocker block(e);
        e->setText(text);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        const QSignalBlocker block(m);
        m->setPlainText(text);
    }
    NotifyParent(this, EN_CHANGE);
}

void CEdit::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // Sent after the base handling. If this field is the edit part of a combo box, the box
    // receives the code in its OnCommand and passes it on to its own parent as CBN_SETFOCUS.
    NotifyParent(this, EN_SETFOCUS);
}

void CEdit::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    NotifyParent(this, EN_KILLFOCUS);
}

// ---------------------------------------------------------------------------
// CComboBox

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    SetNextWidgetFactory(&MakeCombo);
    if (!CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // The low two style bits tell the kind of box. CBS_DROPDOWN and CBS_SIMPLE get an editable
    // field, made as a real child window with a fixed id. If that child cannot be made, the box is
    // kept and works without it.
    if ((dwStyle & 0x3) == CBS_DROPDOWN || (dwStyle & 0x3) == CBS_SIMPLE) {
        m_pEditPart = std::make_unique<CEdit>();
        if (!m_pEditPart->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, kEditPartId)) {
            m_pEditPart.reset();
            return TRUE;
        }
        auto* box = static_cast<ComboWidget*>(WidgetOf(this));
        // The box already draws a frame around the field.
        if (auto* line = qobject_cast<QLineEdit*>(WidgetOf(m_pEditPart.get())))
            line->setFrame(false);
        // Whoever gives the box the focus gives it to the edit part.
        box->setFocusProxy(WidgetOf(m_pEditPart.get()));
        // Placed once by hand, as the edit part did not exist when the box got its first size.
        // Later changes of size come through resizeEvent.
        box->PlaceEditPart();
    }
    return TRUE;
}

CWnd* CComboBox::GetEditPart() const
{
    if (!m_hWnd || (GetStyle() & 0x3) == CBS_DROPDOWNLIST)
        return nullptr;
    // The edit part is found by its id among the window's children and not through m_pEditPart.
    // After SubclassControl the new object's m_pEditPart is empty although the child window
    // exists. The old object still owns that CEdit and must stay alive as long as the box uses it.
    for (CWnd* child : m_hWnd->children)
        if (child->GetDlgCtrlID() == static_cast<int>(kEditPartId))
            return child;
    return nullptr;
}

int CComboBox::SetDroppedWidth(UINT nWidth)
{
    if (!m_hWnd || nWidth > static_cast<UINT>(INT32_MAX))
        return CB_ERR;
    m_nDroppedWidth = static_cast<int>(nWidth);
    return GetDroppedWidth();
}

int CComboBox::GetDroppedWidth() const
{
    CRect r;
    GetWindowRect(&r);
    // The wish is stored as given but counts only if it exceeds the box: 120 wanted for a box 150
    // wide gives 150, and 200 gives 200.
    return std::max(m_nDroppedWidth, r.Width());
}

void CComboBox::SetEditText(LPCTSTR lpszText)
{
    CWnd* edit = GetEditPart();
    if (!edit)
        return;
    // While the flag is set, OnCommand takes the EN_CHANGE caused here as the program's own and
    // neither clears the selection nor reports CBN_EDITCHANGE. That works because SendMessage
    // returns after the notification has been handled. The earlier value is put back, not simply
    // FALSE, so nested calls keep the flag.
    const bool was = m_bSettingEdit;
    m_bSettingEdit = true;
    edit->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszText ? lpszText : ""));
    m_bSettingEdit = was;
}

// Rebuilds the widget's list from m_items. Signals stay blocked during the work, so the clearing
// and filling are not reported as changes.
void CComboBox::SyncWidget()
{
    auto* c = qobject_cast<QComboBox*>(WidgetOf(this));
    if (!c)
        return;
    const QSignalBlocker block(c);
    c->clear();
    for (const Item& item : m_items)
        c->addItem(ToQt(item.text));
    // Needed even for -1, because Qt makes the first item current when it is added to an empty
    // box.
    c->setCurrentIndex(m_nCurSel);
    c->update();
}

// The light form of SyncWidget for when just the selection changed. The repaint matters for an
// owner-drawn field, whose content Qt does not know.
void CComboBox::SyncSelection()
{
    auto* c = qobject_cast<QComboBox*>(WidgetOf(this));
    if (!c)
        return;
    const QSignalBlocker block(c);
    c->setCurrentIndex(m_nCurSel);
    c->update();
}

void CComboBox::Measure(int nIndex)
{
    const UINT style = GetStyle();
    if (!(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)))
        return;
    const bool variable = (style & CBS_OWNERDRAWVARIABLE) != 0;
    // A box of fixed rows is measured once, at the first insertion, and the answer serves for the
    // whole list. A box of variable rows is measured for each new item.
    if (!variable && m_nFixedHeight >= 0)
        return;
    // The height starts at 16, which stays if nobody answers. InsertString calls this right after
    // adding the item, so its data is still 0; a handler cannot rely on data given later with
    // SetItemData.
    MEASUREITEMSTRUCT mis{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID()), static_cast<UINT>(variable ? nIndex : 0),
                          0, 16, variable ? m_items[static_cast<std::size_t>(nIndex)].data : 0};
    CWnd* parent = GetParent();
    const LRESULT handled =
        parent ? parent->SendMessage(WM_MEASUREITEM, static_cast<WPARAM>(mis.CtlID), reinterpret_cast<LPARAM>(&mis))
               : 0;
    if (!handled)
        MeasureItem(&mis);
    if (variable)
        m_items[static_cast<std::size_t>(nIndex)].height = static_cast<int>(mis.itemHeight);
    else
        m_nFixedHeight = static_cast<int>(mis.itemHeight);
}

int CComboBox::CompareItemTexts(LPCTSTR a, LPCTSTR b) { return CompareNoCaseGbk(a ? a : "", b ? b : ""); }

int CComboBox::AddString(LPCTSTR lpszString)
{
    if (!m_hWnd)
        return CB_ERR;
    const CString text = lpszString ? lpszString : "";
    int index = static_cast<int>(m_items.size());
    if (GetStyle() & CBS_SORT) {
        // After every item that sorts before it or equal to it; the items of
        // a sorted box are in order, so the place is found by halving.
        const auto after = std::upper_bound(m_items.begin(), m_items.end(), text, [](const CString& t, const Item& i) {
            return CompareNoCaseGbk(t, i.text) < 0;
        });
        // With "Alpha" and "beta" in the box, "ALPHA" is equal to the first apart from case and
        // gets index 1, behind it.
        index = static_cast<int>(after - m_items.begin());
    }
    return InsertString(index, text);
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    // The place asked for is used as it stands, even in a box with CBS_SORT. Such an insertion can
    // break the order that the search in AddString depends on. An index equal to the count is
    // allowed and appends, as does a negative one.
    if (!m_hWnd || nIndex > static_cast<int>(m_items.size()))
        return CB_ERR;
    if (nIndex < 0)
        nIndex = static_cast<int>(m_items.size());
    m_items.insert(m_items.begin() + nIndex, Item{lpszString ? lpszString : "", 0, -1});
    // The selection stays with its item and not with its number: with item 2 selected, an
    // insertion at 1 makes it 3, and one at 3 leaves it at 2. A selection of -1 is below any valid
    // place and does not move.
    if (m_nCurSel >= nIndex)
        ++m_nCurSel;
    // Measured before the widget gets the item, since the widget may ask for the row's height as
    // soon as it has it.
    Measure(nIndex);
    // The toolkit's list takes the one item, not a new copy of them all.
    if (auto* c = qobject_cast<QComboBox*>(WidgetOf(this))) {
        const QSignalBlocker block(c);
        c->insertItem(nIndex, ToQt(m_items[static_cast<std::size_t>(nIndex)].text));
        // Restores the selection of the box, because Qt selects the first item put into an empty
        // list by itself.
        c->setCurrentIndex(m_nCurSel);
    }
    return nIndex;
}

int CComboBox::DeleteString(UINT nIndex)
{
    // The index is unsigned, so a -1 passed in becomes a huge number and fails this test as well.
    if (nIndex >= m_items.size())
        return CB_ERR;
    m_items.erase(m_items.begin() + nIndex);
    const int i = static_cast<int>(nIndex);
    // Deleting the selected item leaves nothing selected. Deleting an earlier one moves the number
    // down with the item: selection 3 becomes 2 when item 1 goes.
    if (m_nCurSel == i)
        m_nCurSel = -1;
    else if (m_nCurSel > i)
        --m_nCurSel;
    if (auto* c = qobject_cast<QComboBox*>(WidgetOf(this))) {
        const QSignalBlocker block(c);
        c->removeItem(i);
        c->setCurrentIndex(m_nCurSel);
    }
    return static_cast<int>(m_items.size());
}

void CComboBox::ResetContent()
{
    m_items.clear();
    m_nCurSel = -1;
    // A drop-down list keeps its shown text in the window itself, so it is emptied here. For the
    // other kinds SetEditText does it through the edit part, and it does nothing when there is
    // none.
    if (m_hWnd && (GetStyle() & 0x3) == CBS_DROPDOWNLIST)
        m_hWnd->text = "";
    SetEditText("");
    SyncWidget();
}

int CComboBox::GetCount() const { return static_cast<int>(m_items.size()); }
int CComboBox::GetCurSel() const { return m_nCurSel; }

int CComboBox::SetCurSel(int nSelect)
{
    // No selection empties the text shown, as choosing an item shows its text.
    if (nSelect < -1 || nSelect >= GetCount())
        nSelect = -1;
    m_nCurSel = nSelect;
    const CString text = nSelect >= 0 ? m_items[static_cast<std::size_t>(nSelect)].text : CString();
    // The selection is already stored at this point, and SetEditText keeps the edit part's
    // notification from clearing it again. No message goes to the parent; ChooseItem adds that for
    // a choice by the user.
    if (GetEditPart())
        SetEditText(text);
    else if (m_hWnd)
        m_hWnd->text = text;
    SyncSelection();
    // Clearing the selection on purpose with -1 also returns CB_ERR, so that result does not by
    // itself mean a bad index.
    return nSelect < 0 ? CB_ERR : nSelect;
}

int CComboBox::GetLBText(int nIndex, CString& rString) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CB_ERR;
    rString = m_items[static_cast<std::size_t>(nIndex)].text;
    // The length is in GBK bytes, without an ending zero.
    return rString.GetLength();
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CB_ERR;
    return m_items[static_cast<std::size_t>(nIndex)].text.GetLength();
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    const int n = GetCount();
    const CString find = lpszString ? lpszString : "";
    // The search begins after the given item and goes round once. With four items and start 2 the
    // order is 3, 0, 1, 2, so the start item is tried last. Start -1, or one out of range, gives
    // 0, 1, 2, 3. An empty list skips the loop, and no division by zero arises.
    const int start = (nStartAfter < -1 || nStartAfter >= n) ? -1 : nStartAfter;
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (HasPrefixNoCase(m_items[static_cast<std::size_t>(i)].text, find))
            return i;
    }
    return CB_ERR;
}

// Goes round in the same order as FindString, but the whole text must match, apart from the case
// of ASCII letters. Setting the text of a box without an edit part uses it to find the item.
int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    const int n = GetCount();
    const CString find = lpszFind ? lpszFind : "";
    const int start = (nIndexStart < -1 || nIndexStart >= n) ? -1 : nIndexStart;
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (CompareNoCaseGbk(m_items[static_cast<std::size_t>(i)].text, find) == 0)
            return i;
    }
    return CB_ERR;
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    const int i = FindString(nStartAfter, lpszString);
    // If nothing matches, the present selection is kept. The result of the search is returned
    // either way.
    if (i != CB_ERR)
        SetCurSel(i);
    return i;
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CB_ERR;
    m_items[static_cast<std::size_t>(nIndex)].data = dwItemData;
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return static_cast<DWORD_PTR>(CB_ERR);
    return m_items[static_cast<std::size_t>(nIndex)].data;
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    auto* c = qobject_cast<QComboBox*>(WidgetOf(this));
    if (!c)
        return;
    // Both calls reach the overrides in ComboWidget, so opening and closing by the program also
    // send CBN_DROPDOWN and CBN_CLOSEUP to the parent.
    if (bShowIt)
        c->showPopup();
    else
        c->hidePopup();
}

BOOL CComboBox::GetDroppedState() const
{
    auto* c = qobject_cast<QComboBox*>(WidgetOf(this));
    return c && c->view() && c->view()->isVisible();
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    if (nIndex < -1 || nIndex >= GetCount())
        return CB_ERR;
    // A box of variable rows stores the height with the item. In other boxes a height given for
    // one item becomes the height of the whole list.
    if (nIndex >= 0 && (GetStyle() & CBS_OWNERDRAWVARIABLE))
        m_items[static_cast<std::size_t>(nIndex)].height = static_cast<int>(cyItemHeight);
    else if (nIndex >= 0)
        m_nFixedHeight = static_cast<int>(cyItemHeight);
    // The list is built anew so that the view asks for the row heights again.
    SyncWidget();
    return 0;
}

int CComboBox::GetItemHeight(int nIndex) const
{
    if (nIndex >= 0 && nIndex < GetCount() && m_items[static_cast<std::size_t>(nIndex)].height >= 0)
        return m_items[static_cast<std::size_t>(nIndex)].height;
    return m_nFixedHeight >= 0 ? m_nFixedHeight : 16;
}

// The user's way of selecting. It differs from SetCurSel in refusing a disabled box and in telling
// the parent, who finds the new selection and text already in place.
void CComboBox::ChooseItem(int nIndex)
{
    if (!m_hWnd || !IsWindowEnabled() || nIndex < 0 || nIndex >= GetCount())
        return;
    SetCurSel(nIndex);
    NotifyParent(this, CBN_SELCHANGE);
}

void CComboBox::TypeText(LPCTSTR lpszText)
{
    if (!m_hWnd || (GetStyle() & 0x3) != CBS_DROPDOWN)
        return;
    // The edit part hears the typing and tells the box (OnCommand).
    if (auto* edit = dynamic_cast<CEdit*>(GetEditPart()))
        edit->TypeText(lpszText);
}

// Leaves the height of 16 that Measure filled in beforehand.
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd)
        return CWnd::DefWindowProc(message, wParam, lParam);
    CWnd* edit = GetEditPart();
    // With an edit part the shown text belongs to that child, so questions about the box's text
    // are answered there.
    if (edit && (message == WM_GETTEXT || message == WM_GETTEXTLENGTH))
        return edit->SendMessage(message, wParam, lParam);
    if (message != WM_SETTEXT)
        return CWnd::DefWindowProc(message, wParam, lParam);
    const CString text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : "";
    if (!edit) {
        // A list without an edit field shows only its items.
        const int i = FindStringExact(-1, text);
        if (i == CB_ERR)
            return FALSE;
        // Selected as if by the program, so the parent gets no CBN_SELCHANGE. A text that matches
        // no item was refused above and left the selection alone.
        SetCurSel(i);
        return TRUE;
    }
    SetEditText(text);
    return TRUE;
}

BOOL CComboBox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CWnd* edit = GetEditPart();
    // Just the messages of the box's own edit part are translated here; the window handle in
    // lParam tells them from others.
    if (!edit || reinterpret_cast<HWND>(lParam) != edit->m_hWnd)
        return CWnd::OnCommand(wParam, lParam);
    switch (HIWORD(wParam)) {
    case EN_CHANGE:
        // Typed text no longer stands for a list item, so the selection is dropped first and the
        // parent told after. With "beta" selected, typing one more letter leaves GetCurSel at -1
        // when CBN_EDITCHANGE arrives.
        if (!m_bSettingEdit) {
            m_nCurSel = -1;
            SyncSelection();
            NotifyParent(this, CBN_EDITCHANGE);
        }
        break;
    case EN_SETFOCUS: NotifyParent(this, CBN_SETFOCUS); break;
    case EN_KILLFOCUS:
        // If the focus passes from the edit part to the box itself it has not left the control,
        // and the parent is not told of a loss.
        if (CWnd::GetFocus() != this)
            NotifyParent(this, CBN_KILLFOCUS);
        break;
    default: break;
    }
    return TRUE;
}

void CComboBox::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (CWnd* edit = GetEditPart()) {
        // The edit part takes the focus and tells the parent so.
        edit->SetFocus();
        return;
    }
    NotifyParent(this, CBN_SETFOCUS);
}

void CComboBox::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    // With an edit part, the edit part's losing the focus is what counts.
    if (!GetEditPart())
        NotifyParent(this, CBN_KILLFOCUS);
}

// ---------------------------------------------------------------------------
// CListBox

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    SetNextWidgetFactory(&MakeList);
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Every change of the list rebuilds the widget from m_items, so the two cannot drift apart.
// Blocked signals keep the rebuilding from coming back through currentRowChanged as a choice by
// the user. A row of -1 leaves nothing selected.
void CListBox::SyncWidget()
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(this));
    if (!l)
        return;
    const QSignalBlocker block(l);
    l->clear();
    for (const Item& item : m_items)
        l->addItem(ToQt(item.text));
    l->setCurrentRow(m_nCurSel);
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    const CString text = lpszItem ? lpszItem : "";
    int index = static_cast<int>(m_items.size());
    if (GetStyle() & LBS_SORT) {
        index = 0;
        // Steps past the items that sort before the new text or equal it, so equal texts stay in
        // the order they were added.
        while (index < static_cast<int>(m_items.size()) &&
               CompareNoCaseGbk(m_items[static_cast<std::size_t>(index)].text, text) <= 0)
            ++index;
    }
    return InsertString(index, text);
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    if (nIndex > static_cast<int>(m_items.size()))
        return LB_ERR;
    if (nIndex < 0)
        nIndex = static_cast<int>(m_items.size());
    m_items.insert(m_items.begin() + nIndex, Item{lpszItem ? lpszItem : "", 0});
    // Keeps the same item selected when a new one goes in before it or at its place.
    if (m_nCurSel >= nIndex)
        ++m_nCurSel;
    SyncWidget();
    return nIndex;
}

int CListBox::DeleteString(UINT nIndex)
{
    if (nIndex >= m_items.size())
        return LB_ERR;
    m_items.erase(m_items.begin() + nIndex);
    const int i = static_cast<int>(nIndex);
    // The selection goes with its item; if an earlier item is deleted, the number moves down by
    // one.
    if (m_nCurSel == i)
        m_nCurSel = -1;
    else if (m_nCurSel > i)
        --m_nCurSel;
    SyncWidget();
    return static_cast<int>(m_items.size());
}

void CListBox::ResetContent()
{
    m_items.clear();
    m_nCurSel = -1;
    SyncWidget();
}

int CListBox::GetCount() const { return static_cast<int>(m_items.size()); }
int CListBox::GetCurSel() const { return m_nCurSel; }

int CListBox::SetCurSel(int nSelect)
{
    // A bad index clears the selection before reporting the error. A plain -1 takes the path below
    // and also returns LB_ERR.
    if (nSelect < -1 || nSelect >= GetCount()) {
        m_nCurSel = -1;
        SyncWidget();
        return LB_ERR;
    }
    m_nCurSel = nSelect;
    SyncWidget();
    return nSelect < 0 ? LB_ERR : nSelect;
}

int CListBox::GetText(int nIndex, CString& rString) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return LB_ERR;
    rString = m_items[static_cast<std::size_t>(nIndex)].text;
    return rString.GetLength();
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    const int n = GetCount();
    const CString find = lpszFind ? lpszFind : "";
    // Searches once round, starting after nIndexStart and trying that item last, as in the combo
    // box.
    const int start = (nIndexStart < -1 || nIndexStart >= n) ? -1 : nIndexStart;
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (CompareNoCaseGbk(m_items[static_cast<std::size_t>(i)].text, find) == 0)
            return i;
    }
    return LB_ERR;
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return LB_ERR;
    m_items[static_cast<std::size_t>(nIndex)].data = dwItemData;
    return 0;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return static_cast<DWORD_PTR>(LB_ERR);
    return m_items[static_cast<std::size_t>(nIndex)].data;
}

// Reached from the widget's row change or from the program acting for the user. SetCurSel refills
// the widget with its signals blocked, so this method is not entered again by it.
void CListBox::ChooseItem(int nIndex)
{
    if (!m_hWnd || !IsWindowEnabled() || nIndex < 0 || nIndex >= GetCount())
        return;
    SetCurSel(nIndex);
    NotifyParent(this, LBN_SELCHANGE);
}

// ---------------------------------------------------------------------------
// CSpinButtonCtrl

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // No widget factory is set: the arrows are drawn in OnPaint and clicks are handled in
    // OnLButtonDown.
    return CWnd::Create("msctls_updown32", nullptr, dwStyle, rect, pParentWnd, nID);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    CWnd* old = m_pBuddy;
    // The buddy is remembered and not owned. It is used by SetPos and GetPos, so it must be taken
    // off with SetBuddy(nullptr) before it is destroyed.
    m_pBuddy = pWndBuddy;
    return old;
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    // The bounds may come in reverse order. The position is not brought inside them until the next
    // SetPos.
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const
{
    nLower = m_nLower;
    nUpper = m_nUpper;
}

int CSpinButtonCtrl::SetPos(int nPos)
{
    const int old = m_nPos;
    // std::clamp needs its lower bound first, hence the min and max for a reversed range: with 10
    // to 0, SetPos(15) gives 10.
    m_nPos = std::clamp(nPos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    if (m_pBuddy && (GetStyle() & UDS_SETBUDDYINT)) {
        CString digits;
        digits.Format("%d", m_nPos);
        // If the buddy is a CEdit, setting its text also sends EN_CHANGE to the buddy's parent.
        m_pBuddy->SetWindowText(digits);
    }
    return old;
}

int CSpinButtonCtrl::GetPos() const
{
    if (m_pBuddy) {
        CString text;
        m_pBuddy->GetWindowText(text);
        char* end = nullptr;
        const long v = std::strtol(text, &end, 10);
        // The buddy's text counts if all of it is a number within the range. "12x" stops at the x,
        // an empty text would read as 0, and a number out of range is not wanted; in these cases
        // the last position set is returned.
        if (end && *end == '\0' && text.GetLength() > 0 && v >= std::min(m_nLower, m_nUpper) &&
            v <= std::max(m_nLower, m_nUpper))
            return static_cast<int>(v);
    }
    return m_nPos;
}

void CSpinButtonCtrl::Step(int nDelta)
{
    if (!IsWindowEnabled())
        return;
    // A reversed range (upper below lower) turns the arrows round.
    const int dir = m_nUpper >= m_nLower ? 1 : -1;
    // Starts from what the user may have typed: if the position was 3 and the buddy now says 7,
    // one step up gives 8 and not 4.
    m_nPos = GetPos();
    // With a range from 10 to 0 the upper arrow turns 5 into 4, towards the upper bound. SetPos
    // stops the value at the ends.
    SetPos(m_nPos + dir * nDelta);
    // Sent as a WM_COMMAND code after the position has changed, so a handler reads the new value
    // with GetPos and cannot hold the step back.
    NotifyParent(this, UDN_DELTAPOS);
}

void CSpinButtonCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    // Must match the split in OnLButtonDown. For a height of 21 the middle is 10: rows 0 to 9 are
    // the upper button, and 10 to 20 the lower.
    const int mid = r.Height() / 2;
    const CRect halves[2] = {CRect(0, 0, r.Width(), mid), CRect(0, mid, r.Width(), r.Height())};
    CBrush arrow(GetSysColor(IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    CBrush* oldBrush = dc.SelectObject(&arrow);
    for (int i = 0; i < 2; ++i) {
        const CRect& h = halves[i];
        dc.FillSolidRect(&h, GetSysColor(COLOR_BTNFACE));
        dc.Draw3dRect(&h, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        const CPoint c = h.CenterPoint();
        // Half the width of the arrow: a quarter of the shorter side, but at least 1 so that a
        // tiny button still shows something. A half of 16 by 10 gives 2.
        const int d = std::max(1, std::min(h.Width(), h.Height()) / 4);
        POINT tri[3];
        if (i == 0) {
            tri[0] = POINT{c.x - d, c.y + d / 2};
            tri[1] = POINT{c.x + d, c.y + d / 2};
            tri[2] = POINT{c.x, c.y - d / 2 - 1};
        } else {
            tri[0] = POINT{c.x - d, c.y - d / 2};
            tri[1] = POINT{c.x + d, c.y - d / 2};
            tri[2] = POINT{c.x, c.y + d / 2 + 1};
        }
        dc.Polygon(tri, 3);
    }
    // The old brush goes back before arrow is destroyed, which happens before dc is, as arrow was
    // declared later.
    dc.SelectObject(oldBrush);
}

void CSpinButtonCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect r;
    GetClientRect(&r);
    Step(point.y < r.Height() / 2 ? 1 : -1);
    CWnd::OnLButtonDown(nFlags, point);
}

// ---------------------------------------------------------------------------
// CDateTimeCtrl

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    SetNextWidgetFactory(&MakeDateTime);
    if (!CWnd::Create("SysDateTimePick32", nullptr, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // The control starts at the present moment, as it has no empty state. SyncWidget blocks
    // signals, so the parent is not notified.
    m_time = COleDateTime::GetCurrentTime();
    SyncWidget();
    return TRUE;
}

// Translates a Windows picture string into Qt's format. Runs of format letters become tokens and
// the text between them is gathered and quoted, so that Qt does not read its letters as fields. "h
// 't' tt" becomes "h' t 'AP": the blank, the quoted t and the second blank form one literal.
CString CDateTimeCtrl::ToolkitFormat(LPCTSTR pstrFormat)
{
    const CString f = pstrFormat ? pstrFormat : "";
    CString out;
    CString literal;
    const auto flushLiteral = [&] {
        if (literal.IsEmpty())
            return;
        out += "'" + literal + "'";
        literal.Empty();
    };
    const int n = f.GetLength();
    for (int i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(f[i]);
        if (c >= 0x80) {
            // Both bytes of a GBK character are taken at once. The second can have the value of an
            // ASCII letter such as M or d and would otherwise be read as a format letter.
            literal += f.Mid(i, i + 1 < n ? 2 : 1);
            i += 2;
            continue;
        }
        if (std::strchr("yMdHhmst", static_cast<char>(c))) {
            int run = 1;
            while (i + run < n && f[i + run] == static_cast<char>(c))
                ++run;
            // Text gathered so far must go out before the token, or the order of the parts would
            // change.
            flushLiteral();
            CString token(static_cast<char>(c), run);
            if (c == 'y')
                token = run <= 2 ? CString("yy") : CString("yyyy"); // "yyy" is the full year
            else if (c == 't')
                token = "AP";
            out += token;
            i += run;
            continue;
        }
        if (c == '\'') {
            const int close = f.Find('\'', i + 1);
            // A quote that is not closed runs to the end of the format. The quotes themselves are
            // dropped, since flushLiteral adds new ones.
            const int end = close < 0 ? n : close;
            literal += f.Mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        literal += static_cast<char>(c);
        ++i;
    }
    flushLiteral();
    return out;
}

// Writes the time by the Windows format itself, without asking the widget. It walks the format in
// the same way as ToolkitFormat, including two-byte characters and quoted text, and an empty
// format gives an empty text.
CString CDateTimeCtrl::GetDisplayText() const
{
    const CString& f = m_format;
    CString out;
    const int n = f.GetLength();
    for (int i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(f[i]);
        if (c >= 0x80) {
            out += f.Mid(i, i + 1 < n ? 2 : 1);
            i += 2;
            continue;
        }
        if (c == '\'') {
            const int close = f.Find('\'', i + 1);
            const int end = close < 0 ? n : close;
            out += f.Mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (!std::strchr("yMdHhms", static_cast<char>(c))) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < n && f[i + run] == static_cast<char>(c))
            ++run;
        int value = 0;
        switch (c) {
        case 'y': value = m_time.GetYear(); break;
        case 'M': value = m_time.GetMonth(); break;
        case 'd': value = m_time.GetDay(); break;
        case 'H': value = m_time.GetHour(); break;
        // The twelve-hour clock has no 0: hours 0 and 12 both show 12, and 13 shows 1.
        case 'h': value = m_time.GetHour() % 12 == 0 ? 12 : m_time.GetHour() % 12; break;
        case 'm': value = m_time.GetMinute(); break;
        default: value = m_time.GetSecond(); break;
        }
        CString part;
        // The length of the run sets the width. The year 2005 is "05" for one or two letters and
        // "2005" for more; March is "3" for "M" and "03" for "MM".
        if (c == 'y')
            part.Format(run <= 2 ? "%02d" : "%04d", run <= 2 ? value % 100 : value);
        else
            part.Format(run >= 2 ? "%02d" : "%d", value);
        out += part;
        i += run;
    }
    return out;
}

BOOL CDateTimeCtrl::SetFormat(LPCTSTR pstrFormat)
{
    // Kept in the Windows form, which GetDisplayText reads; SyncWidget translates it for the
    // widget at each update.
    m_format = pstrFormat ? pstrFormat : "";
    SyncWidget();
    return TRUE;
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& time)
{
    // An invalid time is refused and the old one kept, so m_time can be formatted without further
    // checks. The parent hears nothing of a time set by the program.
    if (time.GetStatus() != COleDateTime::valid)
        return FALSE;
    m_time = time;
    SyncWidget();
    return TRUE;
}

DWORD CDateTimeCtrl::GetTime(COleDateTime& time) const
{
    time = m_time;
    return GDT_VALID;
}

void CDateTimeCtrl::ChooseTime(const COleDateTime& time)
{
    // A time equal to the present one ends here, so choosing the same date again sends no
    // DTN_DATETIMECHANGE.
    if (!m_hWnd || !IsWindowEnabled() || time.GetStatus() != COleDateTime::valid || time == m_time)
        return;
    m_time = time;
    SyncWidget();
    NotifyParent(this, DTN_DATETIMECHANGE);
}

void CDateTimeCtrl::SyncWidget()
{
    auto* d = qobject_cast<QDateTimeEdit*>(WidgetOf(this));
    if (!d)
        return;
    // Without this, setDateTime would come back through dateTimeChanged to ChooseTime, and a
    // change made by the program could look like one made by the user.
    const QSignalBlocker block(d);
    d->setDisplayFormat(ToQt(ToolkitFormat(m_format)));
    d->setDateTime(QDateTime(QDate(m_time.GetYear(), m_time.GetMonth(), m_time.GetDay()),
                             QTime(m_time.GetHour(), m_time.GetMinute(), m_time.GetSecond())));
}
