// The one busy indicator: a spinner above every dialog.
#pragma once

// For an answer that is likely to be quick, schedule `showDimmed` some 0.5 s ahead, then cancel that call and `clear`.
namespace RefreshingData {

// Changes nothing while a spinner shows. The dimmer takes all input.
void show(bool dimmer = true, double offsetX = 0);
// The same without arguments, for use as a Callback.
void showDimmed();
void clear();
// Whether a spinner shows over its dimmer.
bool isDimming();

} // namespace RefreshingData
