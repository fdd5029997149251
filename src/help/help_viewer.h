#pragma once

void helpViewer();
