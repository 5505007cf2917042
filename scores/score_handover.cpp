// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_handover.h"

namespace scores {

Handover& handover() {
    static Handover h;
    return h;
}

} // namespace scores
