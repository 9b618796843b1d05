// Where layouts are found, and the tableaux of the hole in play.
#pragma once

#include "base/Ref.h"

#include <string>
#include <vector>

class HoleLayout;

namespace HoleLayoutsMobile {

// The downloaded layout, else the packaged one; empty when neither can be read. Cached.
Ref<HoleLayout> getTableau(int id);
int getRandomLayoutId();
void addToCache(int id, const Ref<HoleLayout>& layout);
void clearCache();

std::string generateFilename(int id);
std::string generatePath(const std::string& name);

} // namespace HoleLayoutsMobile

namespace HoleLayouts {

Ref<HoleLayout> getLayout(int id);
// The same, but a downloaded file is read afresh.
Ref<HoleLayout> makeLayout(int id);

// Makes the list of tableaux. It is complete on return: there is nothing to wait for.
void setCourses(const std::vector<int>& layoutIds);
void resetLayoutIndex();
// The first follows the last. Empty for a missing layout, or without a list.
Ref<HoleLayout> getNextLayout();
// The place in the list of the layout that comes next.
int CurrentLayoutIndex();

// The number of slots of each tableau.
std::vector<int> getCourseCardCounts();
int getCourseLength();

} // namespace HoleLayouts
