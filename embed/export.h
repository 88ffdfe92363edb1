// What libdaypick exports: it is built with hidden visibility, so that only the functions
// marked DAYPICK_API are seen by the programs that link it.
#pragma once

#define DAYPICK_API __attribute__((visibility("default")))
