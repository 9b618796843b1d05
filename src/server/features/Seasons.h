// Seasons, in which the results of the calendar's tournament events add up.
#pragma once

#include <memory>

namespace server {

class Calendar;
class Registry;

void addSeasons(Registry& registry, const std::shared_ptr<const Calendar>& calendar);

} // namespace server
