// The social accounts of this device.
#include "platform/services/SocialAccounts.h"

#include "base/Digest.h"
#include "base/Log.h"
#include "base/Text.h"
#include "platform/ObjectStore.h"

#include <fmt/format.h>
#include <random>

namespace platform {

namespace {

// Holds the accounts in a list with the guest first and an index for the current one, and writes
// the whole list after a change. The constructor loads the store and makes a guest only when the
// list is empty. A login calls named to find or make the account, adopt if the server knows it by
// another id, and then logIn with the id that holds by then.
constexpr int ID_WORDS = 3;
constexpr int SECRET_WORDS = 8;

Ref<ObjectStore> openStore() {
    return ObjectStore::open("social-accounts", ObjectStore::Protection::Encrypted);
}

// Not from the game's generators, which a seed replays.
std::string randomHex(int words) {
    std::random_device source;
    std::string text;
    // Padding keeps the length fixed: three words give an id 24 digits after its "u", and eight
    // words give a secret of 64.
    for (int word = 0; word < words; ++word) text += fmt::format("{:08x}", source());
    return text;
}

SocialAccounts::Account newAccount(std::string name) {
    return {"u" + randomHex(ID_WORDS), randomHex(SECRET_WORDS), std::move(name), {}};
}

// Made once, and never replaced while it can be read.
std::string recoverySecret() {
    try {
        const Ref<ObjectStore> store = ObjectStore::open(SocialAccounts::RECOVERY_STORE);
        if (!store->data()["secret"].isString()) {
            store->data().set("secret", randomHex(SECRET_WORDS));
            // The secret must be on the disk before it is used. If this fails, the empty result
            // makes recoveryToken give no token, rather than one that could not be made again in
            // the next run.
            store->flush();
        }
        return store->data()["secret"].asString();
    } catch (const FileError& error) {
        Log::error(fmt::format("The accounts' recovery secret cannot be kept: {}", error.what()));
        return {};
    }
}

} // namespace

SocialAccounts::SocialAccounts()
    : _recoverySecret(recoverySecret()) {
    try {
        load(openStore()->data());
    } catch (const FileError& error) {
        Log::error(fmt::format("The accounts cannot be read: {}", error.what()));
        _storeReadable = false;
    }
    if (!_accounts.empty()) return;
    // The guest has to be the first entry, since guest, isGuest and logOut go by index 0.
    _accounts.push_back(newAccount({}));
    save();
}

SocialAccounts::Account SocialAccounts::named(const std::string& name) {
    for (const Account& account : _accounts) {
        // The account found keeps the spelling it was first given. An empty name finds the guest.
        if (Text::asciiLower(account.name) == Text::asciiLower(name)) return account;
    }
    _accounts.push_back(newAccount(name));
    save();
    return _accounts.back();
}

std::string SocialAccounts::recoveryToken(const Account& account) const {
    if (account.name.empty() || _recoverySecret.empty()) return {};
    // The name is lowered as in named, so "Ann" and "ANN" give the same token.
    return Digest::sha256Hex(_recoverySecret + ":" + Text::asciiLower(account.name));
}

void SocialAccounts::adopt(const std::string& id, const std::string& knownId) {
    for (Account& account : _accounts) {
        if (account.id == id) account.id = knownId;
    }
    save();
}

void SocialAccounts::logIn(const std::string& id) {
    for (size_t index = 0; index < _accounts.size(); ++index) {
        // An id that matches no account leaves the current one in place.
        if (_accounts[index].id == id) _current = index;
    }
    _lastName = current().name;
    save();
}

void SocialAccounts::logOut() {
    // The account stays in the list with its secret and providers, and _lastName is kept for the
    // next login.
    _current = 0;
    save();
}

void SocialAccounts::connect(const std::string& provider) {
    _accounts[_current].providers.insert(provider);
    save();
}

void SocialAccounts::load(const Value& stored) {
    for (const Value& entry : stored["accounts"].items()) {
        Account account{entry["id"].asString(), entry["secret"].asString(), entry["name"].asString(), {}};
        for (const Value& provider : entry["providers"].items()) account.providers.insert(provider.asString());
        // The size before the push is the index this entry is about to take: 2 for the third. When
        // no id matches, the index stays 0, the guest.
        if (account.id == stored["current"].asString()) _current = _accounts.size();
        _accounts.push_back(std::move(account));
    }
    _lastName = stored["lastName"].asString();
}

void SocialAccounts::save() const {
    // Writing would replace the secrets that could not be read.
    if (!_storeReadable) return;
    Value::Array accounts;
    for (const Account& account : _accounts) {
        accounts.push_back(
            Value::Object{{"id", account.id},
                          {"secret", account.secret},
                          {"name", account.name},
                          {"providers", Value::Array(account.providers.begin(), account.providers.end())}});
    }
    try {
        const Ref<ObjectStore> store = openStore();
        // The current account is stored by id, which load turns back into an index.
        store->data() = Value::Object{{"accounts", accounts}, {"current", current().id}, {"lastName", _lastName}};
        store->flush();
    } catch (const FileError& error) {
        Log::error(fmt::format("The accounts cannot be saved: {}", error.what()));
    }
}

} // namespace platform
