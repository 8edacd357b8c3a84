// Everything the magazine's modules may use of the stand-in PC.
#pragma once

#include "platform/command.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/program.h"
