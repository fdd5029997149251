// Moving between records, Jump and Clear, and the save offer made before a
// changed record is left.
#pragma once

constexpr const char* ASK_SAVE_RECORD = "Record may be altered. Save it?";
constexpr const char* ASK_SAVE_CURRENT = "Current record may be altered. Save it?";

void offerSave(const char* question);
void gotoFirst();
void gotoLast();
void gotoPrev();
void gotoNext();
void jumpToRecord();
void clearRecord();
