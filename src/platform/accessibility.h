#pragma once

// Describes to screen readers what Qt would otherwise present as nameless
// panes: a form becomes a window named by its caption, a label static text
// named by its caption, a picture a graphic named by its AccessibleName.
// The buttons and the check box need nothing: their native Qt buttons already
// carry role and caption. Call once, before the first window is built.
void InstallAccessibleControls();

// Tells screen readers that a label's caption changed; they keep the old name otherwise.
class TLabel;
void CaptionChanged(TLabel *label);
