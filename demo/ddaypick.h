// dDaypick: the call of the picker form that any calling form or program can make. It opens
// DAYPICK by name, hands it the defaults through its custom method SetDefaults, waits for the
// user's choice and closes the picker again. Nothing of the picker is linked in: the module is
// found on the host's form path at run time.
#pragma once
#include <string>

#include "host/date.h"
#include "host/form.h"
#include "host/form_services.h"
#include "host/translate.h"

namespace daypick::demo {

// The date the user chose, or the blank date after Cancel, after the picker's window was
// closed, when input ended while it waited, or when the picker cannot be opened ("Cannot Open
// Window" is shown then). A programmer's misuse (MisuseError) reaches the caller, the picker
// closed first. The box is in the words of `texts`, the calling form's catalog (none: English).
host::Date dDaypick(host::FormServices& host, host::Date dDfltDate, const std::string& aPrompt,
                    const host::Catalog& texts = host::Catalog());

}  // namespace daypick::demo
