// Course files, from which the map's courses and their holes are built.
#include "pelmo/model/courses/MapCourses.h"
#include "support/Setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startCore();
    CoursePack::buildAllCourses(asText(data, size), "input.json");
    return 0;
}
