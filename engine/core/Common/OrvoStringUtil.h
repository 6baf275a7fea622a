#pragma once

#include <vector>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"

class OrvoColor;
class OrvoMat3;
class OrvoMat4;
class OrvoVec3;
class OrvoVec4;

typedef std::vector<OrvoString, OrvoAllocator<OrvoString>> OrvoStringVector;
typedef std::vector<OrvoWString, OrvoAllocator<OrvoWString>> OrvoWStringVector;

// Static helpers on engine strings: wildcard matching, splitting, trimming, path pieces
// and hashes. Only '/' separates path pieces here.
class ORVO_EXPORT OrvoStringUtil {
public:
    // '*' stands for the run of characters up to the first occurrence of the pattern character
    // after it (the rest of the text when it ends the pattern); there is no other wildcard and no
    // second try with a longer run, so "a.b.ovs" does not match "*.ovs". Text and pattern must
    // both be used up: an empty text matches only the empty pattern, "abc" does not match
    // "abc*". Without case sensitivity 'A'-'Z' count as 'a'-'z'.
    static bool Match(const OrvoString& text, const OrvoString& pattern, bool caseSensitive);

    // Cuts the text at delimiter characters. The delimiters are tried in their order and
    // the piece ends at the first occurrence of the first one found; runs of delimiters
    // give no empty pieces. With maxSplits above 0 the rest after that many pieces is the
    // last piece.
    static OrvoStringVector Split(const OrvoString& text, const OrvoString& delimiters = OrvoString("\t\n "),
                                  unsigned int maxSplits = 0);
    static OrvoWStringVector Split(const OrvoWString& text, const OrvoWString& delimiters,
                                   unsigned int maxSplits = 0);

    // Removes blanks, tabs and carriage returns (not line feeds) from the chosen ends.
    static void Trim(OrvoString& s, bool left = true, bool right = true);
    static void LowerCase(OrvoString& s);

    static unsigned int Hash(const OrvoString& text);
    static unsigned int Hash(const char* text);
    static unsigned int Hash(const char* text, unsigned int n);
    static unsigned int IHash(const OrvoString& text);
    static unsigned int IHash(const char* text);
    static unsigned int IHash(const char* text, unsigned int n);

    static void GetDir(const OrvoString& path, OrvoString& dir);
    static void GetBaseName(const OrvoString& path, OrvoString& name);
    static void SplitPath(const OrvoString& path, OrvoString& dir, OrvoString& name);
    static void GetExtName(const OrvoString& name, OrvoString& ext);
    // before = the first pos characters; after = the characters after position pos.
    static void ParseName(const OrvoString& s, OrvoString& before, OrvoString& after, int pos);
    static bool FrontSubStr(const OrvoString& s, const OrvoString& prefix, OrvoString& rest);
    // Writes the index of every '/' from index 1 on into positions and answers their
    // count. The first form trusts the caller to have room for every '/'; the second
    // writes at most capacity positions and still answers the full count.
    static int SetDirLayerPos(const OrvoString& path, int* positions);
    static int SetDirLayerPos(const OrvoString& path, int* positions, int capacity);
};

// Numbers, booleans and pointers to and from text. Number parsing and printing follow
// the C locale whatever the process locale.
class ORVO_EXPORT OrvoStringConverter {
public:
    static float ToFloat(const OrvoString& text);
    // "0x" (lower-case x) starts a hexadecimal number; anything else is read as decimal.
    static int ToInt(const OrvoString& text);
    static unsigned int ToUInt(const OrvoString& text);
    // True for exactly "true" or "yes".
    static bool ToBool(const OrvoString& text);
    static void* ToPointer(const OrvoString& text);

    static OrvoString ToString(float value, unsigned short precision = 6, unsigned short width = 0,
                               char fill = ' ');
    static OrvoString ToString(int value, unsigned short width = 0, char fill = ' ');
    static OrvoString ToString(unsigned int value, unsigned short width = 0, char fill = ' ');
    static OrvoString ToString(bool value);
    static OrvoString ToString(void* value);

    // Math types from blank-separated numbers in storage order (tabs, line feeds and blanks
    // all separate). Components the text does not give keep their defaults: 0 for vectors,
    // (0, 0, 0, 1) for colours, the identity for matrices; numbers beyond the last component
    // are ignored.
    static OrvoColor ToColor(const OrvoString& text);
    static OrvoVec3 ToVec3(const OrvoString& text);
    static OrvoVec4 ToVec4(const OrvoString& text);
    static OrvoMat3 ToMat3(const OrvoString& text);
    static OrvoMat4 ToMat4(const OrvoString& text);
    // All components in storage order, one blank between them, with one precision (general
    // notation); width and fill pad the first component only.
    static OrvoString ToString(const OrvoVec3& value, unsigned short precision = 6, unsigned short width = 0,
                               char fill = ' ');
    static OrvoString ToString(const OrvoVec4& value, unsigned short precision = 6, unsigned short width = 0,
                               char fill = ' ');
    static OrvoString ToString(const OrvoColor& value, unsigned short precision = 6, unsigned short width = 0,
                               char fill = ' ');
    static OrvoString ToString(const OrvoMat3& value, unsigned short precision = 6, unsigned short width = 0,
                               char fill = ' ');
    static OrvoString ToString(const OrvoMat4& value, unsigned short precision = 6, unsigned short width = 0,
                               char fill = ' ');
};
