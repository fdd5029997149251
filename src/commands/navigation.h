// Moving between records, Jump and Clear, and the save offer made before a
// changed record is left.
#pragma once

#include "screen/save_rule.h"

void gotoFirst();
void gotoLast();
void gotoPrev();
void gotoNext();
void jumpToRecord();
void clearRecord();
