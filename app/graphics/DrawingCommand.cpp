#include "app/graphics/DrawingCommand.h"

DrawingCommand::DrawingCommand() {
    renderCommand.Init(0.0f);
    for (float& value : transform.m) {
        value = 0.0f;
    }
}
