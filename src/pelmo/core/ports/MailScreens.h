// The mailbox and the dialogs about friends.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class MailScreens : public Port<MailScreens> {
public:
};
