// The social accounts of this device, kept in an encrypted store: one guest, and everyone who has logged in here.
#pragma once

#include "base/Value.h"

#include <set>

namespace platform {

class SocialAccounts {
public:
    // The plain store of the recovery secret.
    static constexpr const char* RECOVERY_STORE = "social-recovery";

    struct Account {
        std::string id;
        // What signs in. Never log it.
        std::string secret;
        // Only a label; empty for the guest.
        std::string name;
        std::set<std::string> providers;
    };

    // Makes the guest on the first run. Where the store cannot be used, the accounts last for this run.
    SocialAccounts();

    const Account& guest() const { return _accounts.front(); }
    const Account& current() const { return _accounts[_current]; }
    bool isGuest() const { return _current == 0; }
    // Of the last login; empty before the first.
    const std::string& lastName() const { return _lastName; }

    // This device's account of that name in any letter case, or a new one. It is saved before a server hears of it.
    Account named(const std::string& name);
    // What this device alone can show a server for the account's name, so that the name brings the same account back
    // should this device lose its secret; empty for the guest, and where the device keeps no recovery secret.
    std::string recoveryToken(const Account& account) const;
    // The account that a server knows under another id takes that id.
    void adopt(const std::string& id, const std::string& knownId);
    void logIn(const std::string& id);
    void logOut();
    void connect(const std::string& provider);

private:
    void load(const Value& stored);
    void save() const;

    std::vector<Account> _accounts;
    size_t _current = 0;
    std::string _lastName;
    bool _storeReadable = true;
    // Kept apart from the accounts and their key, so that it outlives damage to either.
    std::string _recoverySecret;
};

} // namespace platform
