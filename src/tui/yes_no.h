// The centred yes/no question: true for yes, false for no.
#pragma once

bool askYesNo(const char* prompt);
