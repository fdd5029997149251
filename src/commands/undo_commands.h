// Taking edits back: undo and redo one step at a time, and Revert, which puts
// back the whole record as read or last saved (itself a step undo takes back).
#pragma once

void undoEdit();
void redoEdit();
void revertRecord();
