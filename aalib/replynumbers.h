#pragma once

#include "aalib/aalibrary.h"
#include "aalib/anchorrule.h"
#include "aalib/linelist.h"
#include "platform/text/ansistring.h"
#include "platform/notices/notifier.h"

// The reply-number fields as the rules see them. Fields are numbered 1 to 20 and
// exist only once the main window has set itself up (FieldCount() is then 20).
class AnchorFields
{
public:
    virtual ~AnchorFields() = default;
    virtual int FieldCount() const = 0;
    virtual AnsiString FieldLabel(int field) const = 0;
    virtual AnsiString FieldText(int field) const = 0;
    // FLastInserted entry k: what was last put after anchor k for field k.
    virtual AnsiString LastInserted(int k) const = 0;
    virtual void SetLastInserted(int k, const AnsiString &text) = 0;
};

// The change handler of field `field`: puts its text after the k-th anchor of `view`
// (k read from the field's label), replacing what it put there before.
void InsertReplyNumber(int field, LineList &view, AnchorFields &fields, Notifier &notifier);

// After AA `index` was shown afresh: every shown field's text goes back after its anchor.
void RefillAnchors(int index, AALibrary &library, LineList &view, AnchorFields &fields,
                   Notifier &notifier);
// The same for the AA the action has read already.
void RefillAnchors(const AAReading &reading, AALibrary &library, LineList &view,
                   AnchorFields &fields, Notifier &notifier);

// False when one of fields 1 to min(anchors, 20) is empty. With no fields at all there
// is nothing the user could fill in, so the answer is true.
bool AllAnchorsFilled(int index, AALibrary &library, const AnchorFields &fields);
bool AllAnchorsFilled(const AAReading &reading, AALibrary &library, const AnchorFields &fields);
