/*
 * Shows message boxes as Qt dialogs. GetMessageBoxLayout turns the type bits into up to three
 * answer codes, a default answer and an icon index; Show builds the dialog from that layout, runs
 * it modally and maps the pressed button back to its answer code. InstallToolkitMessageBox
 * registers the box by calling SetMessageBox.
 */
#include "platform/ui/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/core/TextCodec.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/WinApp.h"

namespace {

QString ToQt(const CString& gbk) { return QString::fromStdString(Utf8FromGbk(gbk)); }

QMessageBox::StandardButton ButtonFor(int answer)
{
    switch (answer) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

class ToolkitMessageBox : public IMessageBox {
public:
    int Show(const CString& text, const CString& caption, UINT type, UINT) override
    {
        EnsureGuiApplication();
        const MessageBoxLayout layout = GetMessageBoxLayout(type);
        CString title = caption;
        if (title.IsEmpty())
            if (CWinApp* app = AfxGetApp())
                title = app->m_strAppName;
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(ToQt(title));
        box.setText(ToQt(text));
        // The icon index from GetMessageBoxLayout follows the order of this array, so both must
        // change together.
        static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Question,
                                                  QMessageBox::Warning, QMessageBox::Information};
        box.setIcon(icons[layout.icon]);
        for (int answer : layout.buttons)
            if (answer)
                box.addButton(ButtonFor(answer));
        box.setDefaultButton(ButtonFor(layout.defaultAnswer));
        // Esc and the close box give Cancel where there is one, else the
        // only button of an informing box.
        const int escape = [&] {
            for (int answer : layout.buttons)
                if (answer == IDCANCEL)
                    return answer;
            // A zero second slot means a single-button box. Yes/No has neither a Cancel nor a
            // single button, so the result is 0 and no escape button is set.
            return layout.buttons[1] == 0 ? layout.buttons[0] : 0;
        }();
        if (escape)
            box.setEscapeButton(ButtonFor(escape));
        const int chosen = box.exec();
        // exec() returns a Qt button value, so the answers are mapped again to find the one that
        // matches.
        for (int answer : layout.buttons)
            if (answer && ButtonFor(answer) == chosen)
                return answer;
        return escape ? escape : DefaultMessageBoxAnswer(type);
    }
};

} // namespace

MessageBoxLayout GetMessageBoxLayout(UINT nType)
{
    MessageBoxLayout layout{{IDOK, 0, 0}, IDOK, 0};
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL: layout.buttons[0] = IDOK, layout.buttons[1] = IDCANCEL; break;
    case MB_ABORTRETRYIGNORE: layout.buttons[0] = IDABORT, layout.buttons[1] = IDRETRY, layout.buttons[2] = IDIGNORE; break;
    case MB_YESNOCANCEL: layout.buttons[0] = IDYES, layout.buttons[1] = IDNO, layout.buttons[2] = IDCANCEL; break;
    case MB_YESNO: layout.buttons[0] = IDYES, layout.buttons[1] = IDNO; break;
    case MB_RETRYCANCEL: layout.buttons[0] = IDRETRY, layout.buttons[1] = IDCANCEL; break;
    default: break;
    }
    // A default button the box does not have falls back to the first.
    const int def = static_cast<int>((nType & MB_DEFMASK) >> 8);
    // MB_YESNO with MB_DEFBUTTON2 gives index 1 and so IDNO; MB_OK with it finds an empty slot and
    // stays at IDOK. The test def < 3 comes first because a fourth-button value would read past
    // the three slots.
    layout.defaultAnswer = (def < 3 && layout.buttons[def]) ? layout.buttons[def] : layout.buttons[0];
    switch (nType & MB_ICONMASK) {
    case MB_ICONHAND: layout.icon = 1; break;
    case MB_ICONQUESTION: layout.icon = 2; break;
    case MB_ICONEXCLAMATION: layout.icon = 3; break;
    case MB_ICONASTERISK: layout.icon = 4; break;
    default: layout.icon = 0; break;
    }
    return layout;
}

void InstallToolkitMessageBox()
{
    // Static, because SetMessageBox gets its address and the box must outlive this call.
    static ToolkitMessageBox box;
    SetMessageBox(&box);
}
