// Connects every port to the feature that answers it.
#pragma once

// Runs once, before the start-up chain.
void plugPorts();
