// Seek: find a text, or hex byte values typed after a leading lowercase x,
// in the file on disk from the byte after the cursor (or, as chosen, before
// it), round the end of the file, and move there.
//
// A feature folder (src/search/): the search core and the Seek command's
// prompt and messages. Like the other features (tools, tabs, colours, help)
// it sits on the screen, the model, the UI library and the platform,
// includes no other feature, and is run by the commands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/editor_state.h"
#include "search/search_pattern.h"

// Alt-S: asks for the text, its case and the direction, then searches.
void seek();
// F3 and Shift-F3: the last search of the run again, from the byte after
// the cursor forward or from the byte before it backward; the prompt when
// there was none.
void seekNext();
void seekPrevious();

// The pattern seek_text asks for, also built into seek_pattern and
// seek_length: hex values after a leading lowercase x (which also
// upper-cases them in seek_text), a ?? among them matching any byte (00h in
// seek_pattern); otherwise the text without its leading white space, its
// letters in either case when the Seek prompt's any-case box is checked.
SearchPattern buildSeekPattern();

// Remove the white space at the start of text in place; returns text.
char* trimLeading(char* text);
