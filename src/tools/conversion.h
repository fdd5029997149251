#pragma once

void conversionWindow();
