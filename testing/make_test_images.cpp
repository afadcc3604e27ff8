// Makes the schema and demo images the tests start from, once per run:
// ctest runs it (the TestImages fixture) before any suite, so that parallel
// suites copy one image instead of each running the scripts.

#include "TestDatabase.h"

#include <cstdio>
#include <exception>

int main()
{
    try {
        testdb::prepareImages();
        std::printf("demo image: %s\n", testdb::demoImageFile().c_str());
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "the test images could not be made: %s\n", e.what());
        return 1;
    }
}
