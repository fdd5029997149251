// Seek: find a text or a hex byte sequence after the cursor.
#pragma once

void seek();
