/*
 * Passes a command receiver's fatal line to GameFatalError under this source's name.
 */
#include "common/ListnPool.h"

#include "system/GameClient.h"

void ListnPool_Fatal(int line) {
    GameFatalError("ListnPool", line);
}
