// Works around Qt 6.4 (still so in 6.8). A line edit tells a screen reader that the text
// attributes at each offset run from that offset to itself, a run of no characters; Orca 43 joins
// such runs into one that stops short of the last character, and so reads a box holding RODINA as
// "RODIN". Here a line edit's characters, which carry no attributes of their own, make one run.
#pragma once

// Once is enough; the boxes made after it are told right.
void InstallLineEditAccessible();
