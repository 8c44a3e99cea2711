#pragma once

#include "parameter_view_gui/model/ChoiceItem.h"

#include <optional>
#include <string>
#include <utility>

namespace gui {

struct CActionEvent;
struct CViewActivatedEvent;
struct CViewRequestEvent;
struct CBitEnumSetEvent;
struct CComboBoxSetEvent;
struct CTextDataSetEvent;
struct COptionSetEvent;

// Receives each event by its kind, and answers whether it handled it.
class IUIEventCallback {
public:
    virtual ~IUIEventCallback() = default;

    virtual bool OnAction(CActionEvent&) { return false; }
    virtual bool OnViewActivated(CViewActivatedEvent&) { return false; }
    virtual bool OnViewRequest(CViewRequestEvent&) { return false; }
    virtual bool OnBitEnumSet(CBitEnumSetEvent&) { return false; }
    virtual bool OnComboBoxSet(CComboBoxSetEvent&) { return false; }
    virtual bool OnTextDataSet(CTextDataSetEvent&) { return false; }
    virtual bool OnOptionSet(COptionSetEvent&) { return false; }
};

// Something the user did. It lives on the raiser's stack and goes to IUIController::HandleEvent.
struct CUIEventBase {
    virtual ~CUIEventBase() = default;

    virtual bool Accept(IUIEventCallback& callback) = 0;

    // A handler that rejects the event leaves its message here, for the raiser to show.
    std::optional<std::wstring> rejection;
};

// The control that an edit comes from.
struct EventSource {
    unsigned viewId = 0;
    int controlId = 0;
    std::wstring tag;
};

enum class ActionState { Checked = 0, Unchecked = 1, Pushed = 2 };

struct CActionEvent final : CUIEventBase {
    explicit CActionEvent(int id) : actionId(id) {}
    bool Accept(IUIEventCallback& callback) override { return callback.OnAction(*this); }

    int actionId;
    ActionState state = ActionState::Pushed;
    std::wstring tag;
};

struct CViewActivatedEvent final : CUIEventBase {
    explicit CViewActivatedEvent(unsigned id) : viewId(id) {}
    bool Accept(IUIEventCallback& callback) override { return callback.OnViewActivated(*this); }

    unsigned viewId;
};

// The page is to show a view that it doesn't have; the handler may add it.
struct CViewRequestEvent final : CUIEventBase {
    explicit CViewRequestEvent(unsigned id) : viewId(id) {}
    bool Accept(IUIEventCallback& callback) override { return callback.OnViewRequest(*this); }

    unsigned viewId;
};

struct CTextDataSetEvent final : CUIEventBase {
    CTextDataSetEvent(EventSource from, std::wstring newText, bool isValid)
        : source(std::move(from)), text(std::move(newText)), valid(isValid)
    {}
    bool Accept(IUIEventCallback& callback) override { return callback.OnTextDataSet(*this); }

    EventSource source;
    std::wstring text;
    bool valid;
};

struct CBitEnumSetEvent final : CUIEventBase {
    CBitEnumSetEvent(EventSource from, unsigned bits, bool isValid)
        : source(std::move(from)), value(bits), valid(isValid)
    {}
    bool Accept(IUIEventCallback& callback) override { return callback.OnBitEnumSet(*this); }

    EventSource source;
    unsigned value;
    bool valid;
};

struct CComboBoxSetEvent final : CUIEventBase {
    CComboBoxSetEvent(EventSource from, CChoiceItem selected, int selectedIndex)
        : source(std::move(from)), item(std::move(selected)), index(selectedIndex)
    {}
    bool Accept(IUIEventCallback& callback) override { return callback.OnComboBoxSet(*this); }

    EventSource source;
    CChoiceItem item;
    int index;
};

struct COptionSetEvent final : CUIEventBase {
    COptionSetEvent(EventSource from, CChoiceItem selected) : source(std::move(from)), item(std::move(selected)) {}
    bool Accept(IUIEventCallback& callback) override { return callback.OnOptionSet(*this); }

    EventSource source;
    CChoiceItem item;
};

} // namespace gui
