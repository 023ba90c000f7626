/*
 * Gathers the ten level records in one table and hands them out by level number, counted from 1.
 */
#include "game/courses/CourseData.h"

#include <array>
#include <stdexcept>

namespace course {

CourseData level1Data();
CourseData level2Data();
CourseData level3Data();
CourseData level4Data();
CourseData level5Data();
CourseData level6Data();
CourseData level7Data();
CourseData level8Data();
CourseData level9Data();
CourseData level10Data();

const CourseData& courseData(int level) {
    // Built on the first call and kept until the program ends, so returned references stay valid.
    static const std::array<CourseData, 10> all = {level1Data(), level2Data(), level3Data(), level4Data(),
                                                   level5Data(), level6Data(), level7Data(), level8Data(),
                                                   level9Data(), level10Data()};
    if (level < 1 || level > 10) throw std::out_of_range("course level " + std::to_string(level));
    // Level 10 reads index 9; levels outside 1 to 10 have thrown above.
    return all[static_cast<std::size_t>(level - 1)];
}

}  // namespace course
