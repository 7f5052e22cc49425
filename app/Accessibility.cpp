// Accessible objects of the pad's controls. Windows' own proxies know the
// tab strip and the tool bars; they need only the text area's name and the
// pin's (documented annotation, IAccPropServices). Where the system has no
// proxy for a control (Wine has none for tab strips and tool bars), or no
// annotation, the control answers WM_GETOBJECT with an object of its own,
// which takes everything it does not know from the system's plain object.
// The COM libraries are loaded on the first request: a pad that no reader
// asks pays nothing for them.
#include "app/Accessibility.h"
#include "app/AppState.h"
#include "app/Messages.h"
#include "res/resource.h"
#include "store/SystemLibrary.h"
#include <commctrl.h>
#include <oleacc.h>
#include <string>

namespace {
// Puts a window procedure in front of a control's own and decides, for each request for the
// control's client object, who answers it. AnswerScreenReaders installs AnsweringProc, which hands
// such a request to AnswerRequest; that either adds a name and lets the old procedure answer, or
// returns a ControlAccessible wrapped round the system's object. The object keeps no copy of tabs,
// buttons or names but asks the control and the page list at each call. The Announce functions
// raise the events that make a reader ask again. The shared state, gCom and gAnnotating, has no
// lock and relies on everything running on the window's thread.
constexpr char AnsweringProcProp[] = "quirpad.AccessibleProc";

// The parts of COM and the accessibility library used here, loaded once.
struct Com {
    using CoInitializeExProc = HRESULT(WINAPI*)(void*, DWORD);
    using CoCreateInstanceProc = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
    using CreateStdProc = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
    using LresultProc = LRESULT(WINAPI*)(REFIID, WPARAM, IUnknown*);
    using AllocStringProc = BSTR(WINAPI*)(const OLECHAR*);

    Com()
    {
        HMODULE ole32 = LoadSystemLibrary("ole32.dll");
        HMODULE oleacc = LoadSystemLibrary("oleacc.dll");
        HMODULE oleaut32 = LoadSystemLibrary("oleaut32.dll");
        auto initialize = FindProc<CoInitializeExProc>(ole32, "CoInitializeEx");
        createInstance = FindProc<CoCreateInstanceProc>(ole32, "CoCreateInstance");
        createStandard = FindProc<CreateStdProc>(oleacc, "CreateStdAccessibleObject");
        lresultFromObject = FindProc<LresultProc>(oleacc, "LresultFromObject");
        allocString = FindProc<AllocStringProc>(oleaut32, "SysAllocString");
        // The program's one thread, an apartment from now to its end.
        ready = initialize && createInstance && createStandard && lresultFromObject && allocString &&
                SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
        // COM must be initialized before this call. Annotation is optional: without it ready stays
        // true and AnswerRequest gives the text area a ControlAccessible instead.
        if (ready &&
            FAILED(createInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                  reinterpret_cast<void**>(&annotations))))
            annotations = nullptr;
    }

    // While this is false the other members may be null, so AnswerRequest checks it before it uses
    // them and otherwise leaves the request to the control's old procedure.
    bool ready = false;
    CoCreateInstanceProc createInstance = nullptr;
    CreateStdProc createStandard = nullptr;
    LresultProc lresultFromObject = nullptr;
    AllocStringProc allocString = nullptr;
    IAccPropServices* annotations = nullptr;   // kept for the life of the process
};

// Null until the first request, which also tells AnnounceShownPage that there is no annotation to
// renew.
Com* gCom = nullptr;

// The pointer is set even when loading failed, so a failure is remembered through ready and not
// tried again at every request.
Com& LoadedCom()
{
    if (!gCom)
        gCom = new Com;   // lives as long as the process
    return *gCom;
}

std::wstring Wide(const char* text)
{
    // The length passed is -1, so the terminator is converted and counted too: "abc" gets 4 units,
    // 4 are written, and pop_back leaves 3. A failed conversion returns 0, and the check for empty
    // keeps pop_back off an empty string.
    std::wstring wide(lstrlenA(text) + 1, L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], static_cast<int>(wide.size())));
    if (!wide.empty())
        wide.pop_back();
    return wide;
}

// Read at the moment of asking, so a rename or switch needs no update here. With no current page
// the name is empty, which Text turns into "no name".
std::wstring ShownPageName()
{
    const Page* page = gAppState->pageList.GetCurrent();
    return page ? Wide(page->GetName()) : std::wstring();
}

// The name a tool bar's button is read by: its tool tip, asked for as the
// tool bar asks; the pin, which has no tip, its own text.
std::wstring ButtonName(HWND toolbar, int command)
{
    if (command == CMD_PIN)
        return InterfaceText(IDS_PIN_NAME);
    // Plays the tool tip's part: the main window gets the same notification a hovering mouse would
    // cause and fills in the text. Its WM_NOTIFY handling therefore runs inside this call, and
    // changes to the tips change the names readers speak.
    NMTTDISPINFOW request = {};
    request.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageW(toolbar, TB_GETTOOLTIPS, 0, 0));
    request.hdr.idFrom = command;
    request.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(gAppState->mainWindow, WM_NOTIFY, command, reinterpret_cast<LPARAM>(&request));
    // The handler may answer by pointer or in szText. A resource identifier in lpszText is a small
    // number and no address, so it must not be read as a string; szText, zeroed above, then gives
    // an empty name.
    return request.lpszText && !IS_INTRESOURCE(request.lpszText) ? request.lpszText : request.szText;
}

enum class Kind { Text, Tabs, Toolbar };

// Whatever is neither the tab strip nor a tool bar counts as a text area. That covers both edit
// controls, whichever shows the page, but any other window given to AnswerScreenReaders would be
// named after the page too.
Kind KindOf(HWND window)
{
    AppState& app = *gAppState;
    if (window == app.tabControl)
        return Kind::Tabs;
    if (window == app.pageToolbar || window == app.pinToolbar)
        return Kind::Toolbar;
    return Kind::Text;
}

// One control's object: the control itself is the system's plain object with
// the name or role it lacks; its tabs or buttons are simple children, by
// child identifiers from 1 on.
class ControlAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to standard, which the last Release gives back; the caller
    // must not release it as well.
    ControlAccessible(HWND window, Kind kind, IAccessible* standard) : window(window), kind(kind), standard(standard)
    {
    }
    ControlAccessible(const ControlAccessible&) = delete;
    ControlAccessible& operator=(const ControlAccessible&) = delete;

    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three
    // identifiers. The reference added here is the caller's to release.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, IID_IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG left = InterlockedDecrement(&references);
        if (!left) {
            standard->Release();
            delete this;
        }
        return left;
    }

    // The IDispatch part is here only because IAccessible includes it: with no type information
    // and no Invoke, callers have to use the interface's own methods.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (kind == Kind::Text)
            return standard->get_accChildCount(count);
        *count = Count();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        if (kind == Kind::Text)
            return standard->get_accChild(child, object);
        *object = nullptr;
        // S_FALSE with a null object tells the caller that the child exists but has no object of
        // its own, so its properties are asked of this one by child identifier. CHILDID_SELF is
        // refused, since the control is not its own child.
        return Child(child) > 0 ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        LONG id = Child(child);
        if (id < 0)
            return E_INVALIDARG;
        if (id == CHILDID_SELF)
            return kind == Kind::Text ? Text(ShownPageName(), name) : standard->get_accName(child, name);
        // Identifiers count from 1 and the control's indexes from 0, so child 1 is item 0. Child
        // gives a text area no positive identifier, so only tabs and buttons get this far.
        return Text(ChildName(id - 1), name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return ForSelf(child, value, &IAccessible::get_accValue);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        return ForSelf(child, text, &IAccessible::get_accDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        LONG id = Child(child);
        if (id < 0)
            return E_INVALIDARG;
        if (id == CHILDID_SELF && kind == Kind::Text)
            return standard->get_accRole(child, role);
        role->vt = VT_I4;
        if (id == CHILDID_SELF)
            role->lVal = kind == Kind::Tabs ? ROLE_SYSTEM_PAGETABLIST : ROLE_SYSTEM_TOOLBAR;
        else if (kind == Kind::Tabs)
            role->lVal = ROLE_SYSTEM_PAGETAB;
        else
            role->lVal = Button(id - 1).fsStyle & TBSTYLE_SEP ? ROLE_SYSTEM_SEPARATOR : ROLE_SYSTEM_PUSHBUTTON;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        LONG id = Child(child);
        if (id < 0)
            return E_INVALIDARG;
        if (id == CHILDID_SELF)
            return standard->get_accState(child, state);
        state->vt = VT_I4;
        state->lVal = ChildState(id - 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return ForSelf(child, help, &IAccessible::get_accHelp);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override
    {
        return ForSelf(child, keys, &IAccessible::get_accKeyboardShortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return standard->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        if (kind != Kind::Tabs)
            return standard->get_accSelection(selection);
        // The selected tab is given by its identifier: index 2 becomes child 3. The control's -1
        // for no selection must not reach the addition, or it would come out as 0, which is
        // CHILDID_SELF.
        LRESULT shown = SendMessageA(window, TCM_GETCURSEL, 0, 0);
        if (shown < 0) {
            selection->vt = VT_EMPTY;
            return S_FALSE;
        }
        selection->vt = VT_I4;
        selection->lVal = static_cast<LONG>(shown) + 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return ForSelf(child, action, &IAccessible::get_accDefaultAction);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        // Tabs and buttons are described here but not operated: selecting one is refused, as
        // accDoDefaultAction refuses to press one.
        return Child(child) == CHILDID_SELF ? standard->accSelect(flags, child) : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        LONG id = Child(child);
        if (id < 0)
            return E_INVALIDARG;
        if (id == CHILDID_SELF)
            return standard->accLocation(left, top, width, height, child);
        RECT place = {};
        SendMessageA(window, kind == Kind::Tabs ? TCM_GETITEMRECT : TB_GETITEMRECT, id - 1,
                     reinterpret_cast<LPARAM>(&place));
        // The item's rectangle is in client coordinates and readers want the screen's; the 2 maps
        // both corners as points. With the client area at (100, 200), a tab at (10, 2)-(60, 22)
        // becomes (110, 202)-(160, 222), reported as left 110, top 202, width 50, height 20.
        MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&place), 2);
        *left = place.left;
        *top = place.top;
        *width = place.right - place.left;
        *height = place.bottom - place.top;
        return S_OK;
    }
    // Moves among the children by arithmetic on identifiers; steps from the control to its
    // neighbours are the system object's business. Items lie in one row, so down and right both
    // mean next, up and left both mean previous.
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        LONG id = Child(start);
        if (kind == Kind::Text || id < 0)
            return standard->accNavigate(direction, start, end);
        LONG count = Count(), to = 0;
        if (id == CHILDID_SELF && direction == NAVDIR_FIRSTCHILD)
            to = 1;
        else if (id == CHILDID_SELF && direction == NAVDIR_LASTCHILD)
            to = count;
        else if (id == CHILDID_SELF)
            return standard->accNavigate(direction, start, end);
        else if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT)
            to = id + 1;
        else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP || direction == NAVDIR_LEFT)
            to = id - 1;
        // One check covers all the ends: with 3 tabs, next from 3 gives 4 and previous from 1
        // gives 0. It also catches the first or last child of an empty control, and a direction
        // that means nothing for a child, where to is still 0.
        if (to < 1 || to > count) {
            end->vt = VT_EMPTY;
            return S_FALSE;
        }
        end->vt = VT_I4;
        end->lVal = to;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        if (kind == Kind::Text)
            return standard->accHitTest(x, y, child);
        POINT point = {x, y};
        ScreenToClient(window, &point);
        RECT client;
        GetClientRect(window, &client);
        // A point outside belongs to another window, so the answer is empty; a point inside but on
        // no item is answered below with the control itself.
        if (!PtInRect(&client, point)) {
            child->vt = VT_EMPTY;
            return S_FALSE;
        }
        // Both messages give a negative index where no item is hit. The tab strip wants the point
        // inside a structure, the tool bar wants it bare.
        LRESULT index = -1;
        if (kind == Kind::Tabs) {
            TCHITTESTINFO hit = {point, 0};
            index = SendMessageA(window, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        } else {
            index = SendMessageA(window, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point));
        }
        child->vt = VT_I4;
        child->lVal = index >= 0 && index < Count() ? static_cast<LONG>(index) + 1 : CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return Child(child) == CHILDID_SELF ? standard->accDoDefaultAction(child) : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // The child identifier a variant names: CHILDID_SELF, 1 to Count(), or -1.
    LONG Child(const VARIANT& child)
    {
        if (child.vt != VT_I4)
            return -1;
        if (child.lVal == CHILDID_SELF)
            return CHILDID_SELF;
        // The count is asked of the control each time, so an identifier a reader kept from before
        // a tab was deleted is refused once it is past the end. With 3 tabs, 1 to 3 pass and 4
        // gives -1.
        return kind != Kind::Text && child.lVal > 0 && child.lVal <= Count() ? child.lVal : -1;
    }
    LONG Count()
    {
        return static_cast<LONG>(SendMessageA(window, kind == Kind::Tabs ? TCM_GETITEMCOUNT : TB_BUTTONCOUNT, 0, 0));
    }
    // The structure starts zeroed, so a button the control does not describe has no style, state
    // or command.
    TBBUTTON Button(int index)
    {
        TBBUTTON button = {};
        SendMessageA(window, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
        return button;
    }
    // Separators get an empty name, so ButtonName is not asked for a tip they do not have.
    std::wstring ChildName(int index)
    {
        if (kind == Kind::Tabs) {
            char name[PageNameCapacity + 1] = "";
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = name;
            item.cchTextMax = ARRAYSIZE(name);
            SendMessageA(window, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
            return Wide(name);
        }
        TBBUTTON button = Button(index);
        return button.fsStyle & TBSTYLE_SEP ? std::wstring() : ButtonName(window, button.idCommand);
    }
    // A tab can always be selected, and the shown one is also marked selected. For buttons only
    // the exceptions are marked: one that is enabled and not pressed in has state 0, a disabled
    // one is unavailable.
    LONG ChildState(int index)
    {
        if (kind == Kind::Tabs) {
            LONG state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
            if (SendMessageA(window, TCM_GETCURSEL, 0, 0) == index)
                state |= STATE_SYSTEM_SELECTED;
            return state;
        }
        TBBUTTON button = Button(index);
        LONG state = 0;
        if (button.fsState & TBSTATE_CHECKED)
            state |= STATE_SYSTEM_CHECKED;
        if (!(button.fsState & TBSTATE_ENABLED))
            state |= STATE_SYSTEM_UNAVAILABLE;
        return state;
    }
    // The string is allocated by the system's BSTR allocator because the caller frees it. An empty
    // text gives null and S_FALSE, the interface's way to say there is no such property.
    HRESULT Text(const std::wstring& text, BSTR* out)
    {
        *out = text.empty() ? nullptr : LoadedCom().allocString(text.c_str());
        return *out ? S_OK : S_FALSE;
    }
    // A text property the system's object knows for the control itself; the
    // children have none.
    HRESULT ForSelf(VARIANT child, BSTR* out, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*))
    {
        LONG id = Child(child);
        if (id < 0)
            return E_INVALIDARG;
        if (id == CHILDID_SELF)
            return (standard->*get)(child, out);
        *out = nullptr;
        return S_FALSE;
    }

    // Starts at 1 for the creator, AnswerRequest, which releases it once the result has been made.
    LONG references = 1;
    HWND window;
    Kind kind;
    IAccessible* standard;
};

// Whether the system's own object of the tab strip or a tool bar lists its
// items: Windows' proxies do, Wine's plain object has no children. Asked once.
bool SystemListsItems(Com& com, HWND window, Kind kind)
{
    static int known[2] = {-1, -1};
    // One answer for the tab strip and one shared by both tool bars, since the proxy depends on
    // the kind of control. -1 means not asked yet; a failed creation counts as listing nothing.
    int& answer = known[kind == Kind::Tabs ? 0 : 1];
    if (answer < 0) {
        IAccessible* object = nullptr;
        long children = 0;
        if (SUCCEEDED(com.createStandard(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object)))) {
            object->get_accChildCount(&children);
            object->Release();
        }
        answer = children > 0;
    }
    return answer != 0;
}

// Where the system's objects are used, the names they lack are annotated:
// the text area's and the pin's. False where annotation is not to be had.
bool gAnnotating = false;

bool Annotate(Com& com, HWND window, DWORD child, const std::wstring& name)
{
    return com.annotations &&
           SUCCEEDED(com.annotations->SetHwndPropStr(window, OBJID_CLIENT, child, PROPID_ACC_NAME, name.c_str()));
}

// True, with the result, when window answers the request itself.
bool AnswerRequest(HWND window, WPARAM wParam, LRESULT& result)
{
    Com& com = LoadedCom();
    if (!com.ready)
        return false;
    Kind kind = KindOf(window);
    if (kind == Kind::Text) {
        if (Annotate(com, window, CHILDID_SELF, ShownPageName())) {
            // An annotation is a stored text, unlike the name a ControlAccessible looks up, so
            // from now on AnnounceShownPage has to renew it at each switch.
            gAnnotating = true;
            return false;
        }
    } else if (SystemListsItems(com, window, kind)) {
        // The pin is its tool bar's first button, hence child 1. The result is not needed: even
        // unnamed, the system's object still lists the button.
        if (window == gAppState->pinToolbar)
            Annotate(com, window, 1, InterfaceText(IDS_PIN_NAME));
        return false;
    }
    IAccessible* standard = nullptr;
    if (FAILED(com.createStandard(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&standard))))
        return false;
    ControlAccessible* object = new ControlAccessible(window, kind, standard);
    result = com.lresultFromObject(IID_IAccessible, wParam, object);
    // The result holds its own reference for the reader, so only the creator's is dropped here;
    // the object deletes itself when the last one goes.
    object->Release();
    return result > 0;
}

LRESULT CALLBACK AnsweringProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC old = reinterpret_cast<WNDPROC>(GetPropA(window, AnsweringProcProp));
    LRESULT result = 0;
    // Only the low 32 bits of lParam are compared, because OBJID_CLIENT is negative and may arrive
    // in 64-bit code without its sign extended.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT && AnswerRequest(window, wParam, result))
        return result;
    if (message == WM_NCDESTROY) {
        // The last message a window gets: the property is removed and the old procedure put back.
        // It was read into old beforehand, so it can still be called below.
        RemovePropA(window, AnsweringProcProp);
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    }
    return CallWindowProcA(old, window, message, wParam, lParam);
}
}

void AnswerScreenReaders(HWND window)
{
    // The property marks a window already done. Without this check a second call would store
    // AnsweringProc as its own predecessor, and the next message would recurse without end; with
    // it AnnounceShownPage may call this at every switch.
    if (!window || GetPropA(window, AnsweringProcProp))
        return;
    LONG_PTR old = SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnsweringProc));
    SetPropA(window, AnsweringProcProp, reinterpret_cast<HANDLE>(old));
}

void AnnounceShownPage()
{
    AppState& app = *gAppState;
    // The control that shows the page may be the one made for long lines.
    AnswerScreenReaders(app.editControl);
    // The new name must be in place before the events below, since a reader may ask for it as soon
    // as it hears of the change.
    if (gAnnotating && gCom)
        Annotate(*gCom, app.editControl, CHILDID_SELF, ShownPageName());
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, app.editControl, OBJID_CLIENT, CHILDID_SELF);
    LRESULT shown = SendMessageA(app.tabControl, TCM_GETCURSEL, 0, 0);
    // The event carries the child identifier, as get_accSelection gives it: tab index 0 is child
    // 1.
    if (shown >= 0)
        NotifyWinEvent(EVENT_OBJECT_SELECTION, app.tabControl, OBJID_CLIENT, static_cast<LONG>(shown) + 1);
    // Told only when the text area really has the focus, so a switch made while another control
    // has it does not draw the reader away.
    if (GetFocus() == app.editControl)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, app.editControl, OBJID_CLIENT, CHILDID_SELF);
}

// Identifiers are positions: after tab 2 is deleted, the former tab 3 answers to 2. The event on
// the strip itself tells readers to list its children afresh.
void AnnounceTabsChanged()
{
    NotifyWinEvent(EVENT_OBJECT_REORDER, gAppState->tabControl, OBJID_CLIENT, CHILDID_SELF);
}

void AnnounceAlert(HWND note)
{
    NotifyWinEvent(EVENT_SYSTEM_ALERT, note, OBJID_CLIENT, CHILDID_SELF);
}
