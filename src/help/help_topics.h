// The built-in help texts: 30 topics in list order, each with its name in the
// list and its page, a few lines at fixed rows of the page window.
#pragma once

constexpr int HELP_TOPIC_COUNT = 30;
constexpr int HELP_ABOUT_TOPIC = 0;  // its lines are centred, the others indented
constexpr int HELP_PAGE_MAX_LINES = 13;  // rows 2 to 14

struct HelpLine {
    int row;           // window row in the page window, 1 to 14
    const char* text;  // nullptr past the page's last line
};

struct HelpTopic {
    const char* name;  // with its leading blank, as the list shows it
    HelpLine lines[HELP_PAGE_MAX_LINES];
};

extern const HelpTopic HELP_TOPICS[HELP_TOPIC_COUNT];
