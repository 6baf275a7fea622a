#pragma once

// A scripted log-on, as the login dialog will make it: connects the game's client to a server,
// logs on, selects the account's first character, fetches the channel with its lobbies, enters
// the first lobby and reads its first page of rooms, reporting each answer.

#include <cstdint>
#include <string>

// False (reported) when a step gets no answer within a few seconds or is refused.
bool RunScriptedLogOn(const std::string& host, uint16_t port, const std::string& account,
                      const std::string& password);
