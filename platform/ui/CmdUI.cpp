#include "platform/ui/CmdUI.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "platform/ui/GuiApplication.h"

void CCmdUI::Enable(BOOL) { m_bEnableChanged = TRUE; }
void CCmdUI::SetCheck(int) {}
void CCmdUI::SetText(LPCTSTR) {}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    if (!pTarget)
        return FALSE;
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        const BOOL hasHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(hasHandler);
    }
    return handled;
}

void CCmdUIState::Enable(BOOL bOn)
{
    m_bEnabled = bOn ? TRUE : FALSE;
    m_bEnableChanged = TRUE;
}

void CCmdUIState::SetCheck(int nCheck) { m_nCheck = nCheck; }

void CCmdUIState::SetText(LPCTSTR lpszText)
{
    m_bTextSet = TRUE;
    m_strText = lpszText ? lpszText : "";
}

// Watches every event of the application and starts a zero-interval timer
// after those that may change what commands can do; the timer fires once
// the events queued so far are handled, so a burst of input costs one pass.
class CIdleUpdatePass::Watcher : public QObject {
public:
    explicit Watcher(std::function<void()> pass) : m_pass(std::move(pass))
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { m_pass(); });
        QCoreApplication::instance()->installEventFilter(this);
        m_timer.start();
    }
    ~Watcher() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_timer.isActive() && Wakes(watched, event))
            m_timer.start();
        return false;
    }

private:
    bool Wakes(QObject* watched, QEvent* event) const
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            return true;
        // The windows' timers, not the pass's own.
        case QEvent::Timer: return watched != &m_timer && qobject_cast<QTimer*>(watched) != nullptr;
        // Messages posted to windows are delivered through the application.
        case QEvent::MetaCall: return watched == QCoreApplication::instance();
        default: return false;
        }
    }

    std::function<void()> m_pass;
    QTimer m_timer;
};

CIdleUpdatePass::CIdleUpdatePass(std::function<void()> pass)
{
    EnsureGuiApplication();
    m_watcher = std::make_unique<Watcher>(std::move(pass));
}

CIdleUpdatePass::~CIdleUpdatePass() = default;
