// The maker's sign-in page, and the account that it hands over.
#include "pelmo/native/TVLIDInterface.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/Text.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "platform/App.h"
#include "platform/ObjectStore.h"
#include "platform/Timer.h"
#include "platform/clips/InputEvents.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "platform/services/NativeExtension.h"
#include "platform/services/WebView.h"
#include "zeph/AppBase.h"
#include "zeph/console/Console.h"

#include <array>

namespace {

// Below the page, for the cancel button; in virtual units.
constexpr double STRIP_HEIGHT = 70;

// The public references are bound to these members, so the strings must live as long as anything
// uses the class.
struct Account {
    std::string userName;
    std::string email;
    std::string accessToken;
};

} // namespace

std::string& TVLIDInterface::UserName = anchored<Account>().userName;
std::string& TVLIDInterface::Email = anchored<Account>().email;
std::string& TVLIDInterface::AccessToken = anchored<Account>().accessToken;

namespace {

// Pairs a key of the store with the string that holds its value. Loading, saving and clearing all
// walk the table, so a new field that is listed here takes part in all three.
struct StoredField {
    const char* key;
    std::string* value;
};

// Must stay below the definitions of the three references. Taking the address of a reference gives
// that of its string, and objects in one source file are initialised in the order of their
// definitions.
const std::array<StoredField, 3> FIELDS = {{{"tvlidUserName", &TVLIDInterface::UserName},
                                            {"tvlidEmail", &TVLIDInterface::Email},
                                            {"tvlidAccessToken", &TVLIDInterface::AccessToken}}};

struct Page {
    // Set while the page is open.
    Ref<platform::ExtensionContext> webView;
    // The dimmer, holding the cancel button.
    Ref<clips::Sprite> backdrop;
    // Taken out by finish before it runs, so one sign-in is answered once.
    Callback<bool> onDone;
    // The last address seen, starting with the login page itself; onLocationChange compares it
    // with the next one.
    std::string address;
};

Page& page() {
    return immortal<Page>();
}

// init and save must open the same store with the same protection, so both come through here.
Ref<platform::ObjectStore> openStore() {
    return platform::ObjectStore::open("maker-account", platform::ObjectStore::Protection::Encrypted);
}

// An empty string erases its key instead of being stored, which is how clear removes an account
// from the device. A write error is only logged, and the values in memory stay as they are.
void save() {
    try {
        const auto store = openStore();
        for (const auto& [key, value] : FIELDS)
            value->empty() ? store->data().erase(key) : store->data().set(key, *value);
        store->flush();
    } catch (const platform::FileError& error) {
        Console::error(std::string("error writing to encrypted local store ") + error.what());
    }
}

// The scheme, the host and the port.
std::string originOf(const std::string& url) {
    // The search for the end starts three characters on, past "://", or it would stop at the
    // slashes of the separator. Without a path, query or fragment the whole text is kept; without
    // a scheme the origin is empty.
    const size_t scheme = url.find("://");
    return scheme == std::string::npos ? "" : Text::asciiLower(url.substr(0, url.find_first_of("/?#", scheme + 3)));
}

// Compares whole origins, so a longer host that merely begins like the maker's does not match. The
// test for empty keeps two addresses without a scheme from counting as equal.
bool isMakersPage(const std::string& url) {
    return !originOf(url).empty() && originOf(url) == originOf(GameSettings::TVLIDLoginURL());
}

// "success=true&token=a%20b" after the question mark gives success as "true" and token as "a b".
// Each pair is cut at its first equals sign, so a value may contain more of them, and decoding
// comes after the cutting, so an encoded "&" stays inside its value.
Value queryOf(const std::string& url) {
    Value variables;
    const size_t mark = url.find('?');
    if (mark == std::string::npos) return variables;
    for (const std::string& pair : Text::split(std::string_view(url).substr(mark + 1), "&")) {
        const size_t equals = pair.find('=');
        if (equals == std::string::npos) continue;
        variables.set(Text::urlDecode(pair.substr(0, equals)), Text::urlDecode(pair.substr(equals + 1)));
    }
    return variables;
}

// Closes first, so that the callback may open the page again.
void finish(bool signedIn) {
    // Moved out first, because a callback that opens the page again fills Page with a new onDone.
    const Callback<bool> onDone = std::exchange(page().onDone, {});
    TVLIDInterface::close();
    onDone(signedIn);
}

void onLocationChange(const std::string& code, const std::string& address) {
    if (code != platform::WebView::LOCATION_CHANGE) return;
    // Recorded before the tests below, so that addresses which are passed over still count as the
    // previous one next time.
    const std::string previous = std::exchange(page().address, address);
    // Pages on the way to the result do not carry this word and are ignored; the sign-in stays
    // open.
    if (address.find("success", 1) == std::string::npos) return;
    // Any other site could otherwise sign the player in to an account of its choosing.
    if (!isMakersPage(address) && !isMakersPage(previous)) return;

    const Value query = queryOf(address);
    // A success without a token counts as a failure. An account from an earlier sign-in is left
    // untouched here, unlike in cancel.
    if (query["success"].asString() != "true" || query["token"].asString().empty()) return finish(false);
    TVLIDInterface::UserName = query["username"].asString();
    TVLIDInterface::Email = query["email"].asString();
    TVLIDInterface::AccessToken = query["token"].asString();
    // Saved before the callback runs, so that it finds the account both in memory and, unless
    // writing failed, in the store.
    save();
    finish(true);
}

// Clears before reporting, so that isAuthed is already false when the callback asks.
void cancel() {
    TVLIDInterface::clear();
    finish(false);
}

// The dimmer spans the full visible area, and the web view covers its upper part, leaving the
// strip with the button free.
Ref<clips::Sprite> makeBackdrop() {
    const auto dimmer = make<clips::Sprite>();
    dimmer->graphics().fillRect(Rect(AppBase::VisibleOffset, 0, AppBase::VisibleWidth, AppBase::ScreenHeight), 0);
    const auto button = clips::Library::create("link_webSignInCancel");
    button->setName("cancel");
    button->setPosition({AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight - STRIP_HEIGHT});
    button->setMouseChildren(false);
    button->keep(button->addEventListener(clips::MouseEvent::CLICK, &cancel));
    dimmer->addChild(button);
    return dimmer;
}

} // namespace

// Each value falls back to what the string already holds, so a missing key changes nothing, and
// neither does a store that cannot be opened.
void TVLIDInterface::init() {
    try {
        const auto store = openStore();
        for (const auto& [key, value] : FIELDS) *value = store->data()[key].asString(*value);
    } catch (const platform::FileError& error) {
        Log::debug(error.what());
    }
}

bool TVLIDInterface::startTVLIDLoginWebview(const Callback<bool>& onDone) {
    if (page().webView) return false;
    const auto webView = platform::NativeExtension::createContext(platform::WebView::EXTENSION_ID);
    if (!webView) {
        // Posted, not called, so that the answer comes after this method has returned, as it does
        // when a page is shown.
        platform::post([done = onDone.retained()] { done(false); });
        return true;
    }
    // Filled before the page loads, since a change of location may be reported from then on and
    // needs both the address and the callback.
    page() = {webView, makeBackdrop(), onDone.retained(), GameSettings::TVLIDLoginURL()};
    webView->onStatus = &onLocationChange;
    webView->call("loadURL", {page().address});
    // The strip is given in virtual units and the view in stage units, hence the ratio: with a
    // ScreenHeight of 700 the page gets 0.9 of the stage height.
    webView->call("show",
                  {0, 0, platform::stageWidth(), platform::stageHeight() * (1 - STRIP_HEIGHT / AppBase::ScreenHeight)});
    TolvanePelmo::ModalOverlay->addChild(page().backdrop);
    return true;
}

// Taking the view out first marks the page as closed, so a second call returns early. The handler
// is removed before disposal to keep late events from reaching onLocationChange.
void TVLIDInterface::close() {
    const auto webView = std::exchange(page().webView, {});
    if (!webView) return;
    std::exchange(page().backdrop, {})->removeFromParent();
    webView->onStatus = {};
    webView->call("dispose", {});
}

void TVLIDInterface::clear() {
    for (const StoredField& field : FIELDS) field.value->clear();
    save();
}
