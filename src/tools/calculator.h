#pragma once

void calculator();
