/*
 * Sets each element of a new command's transform to zero.
 */
#include "app/graphics/DrawingCommand.h"

DrawingCommand::DrawingCommand() {
    for (float& value : transform.m) {
        value = 0.0f;
    }
}
