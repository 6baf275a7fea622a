#pragma once

// A log written as an HTML page: a title block, styled pieces (main-category banners,
// keywords, errors, good news, strong and plain text), line breaks with optional time stamps,
// and the closing tags. Every write goes straight to the file and is flushed.
//
// A write happens only while a file is open and the current level is active (the active
// maximum level is at least the current level). The single-piece writers write their text as
// it comes; the multi-line writers (the X forms) split it at line feeds, turn each line feed
// into a line break and convert spaces, tabs and angle brackets for HTML. A text that does not
// fit a print buffer (102400 characters) is cut rather than refused.
//
// A line break asked with a time stamp stamps the line it opens: the stamp is written with what
// first goes into that line (its text, or the next line break), at the time of that write, so a
// line never carries the time of the line before it and the page never ends with a stamp of a
// line that never came. The times are the platform clock's calendar time.

#include <cstdarg>
#include <cstdio>

#include "common/ORVO_Export.h"

class ORVO_KERNEL_EXPORT ORVO_CLogFile {
public:
    ORVO_CLogFile();
    virtual ~ORVO_CLogFile();
    ORVO_CLogFile(const ORVO_CLogFile&) = delete;
    ORVO_CLogFile& operator=(const ORVO_CLogFile&) = delete;

    bool LogStart(const char* path, unsigned char level, unsigned char fontSize, const char* fontFamily);
    bool LogEnd();
    bool IsOpen() const { return m_pFile != nullptr; }

    bool LogMainCategory(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool LogKeyword(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool LogError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool LogGood(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool LogStrong(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool LogMainCategoryX(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool LogKeywordX(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool LogErrorX(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool LogGoodX(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool LogStrongX(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool LogX(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool LogNewLine(bool withTime);

    void SetActiveMaxLevel(int level) { m_nActiveMaxLevel = level; }
    int GetActiveMaxLevel() const { return m_nActiveMaxLevel; }
    void SetCurLevel(unsigned char level) { m_nCurLevel = level; }
    unsigned char GetCurLevel() const { return m_nCurLevel; }
    bool IsActiveCurLevel() const { return m_nActiveMaxLevel >= static_cast<int>(m_nCurLevel); }
    void SetTabSize(unsigned char size) { m_nTabSize = size; }
    unsigned char GetTabSize() const { return m_nTabSize; }
    void SetOutputTimeForAutoNewLine(bool enabled) { m_bOutputTime = enabled; }
    bool IsOutputTimeForAutoNewLine() const { return m_bOutputTime; }

    // The styles, in font-type order; the multi-line writers use one of them per call.
    enum EStyle { STYLE_MAIN_CATEGORY, STYLE_KEYWORD, STYLE_ERROR, STYLE_GOOD, STYLE_STRONG, STYLE_PLAIN };

private:
    void Reset();
    bool CanWrite() const { return m_pFile != nullptr && IsActiveCurLevel(); }
    bool WriteStyled(EStyle style, const char* text);
    bool WriteLines(EStyle style, const char* format, va_list args);
    // The stamp of the line a time-stamped line break opened, once something goes into it.
    void WriteDueStamp();

    std::FILE* m_pFile;
    int m_nActiveMaxLevel;
    unsigned char m_nCurLevel;
    bool m_bOutputTime;
    EStyle m_eLineStyle;
    unsigned char m_nTabSize;
    bool m_bStampDue;
};

// The console log: the one log that the kernel console echoes its prints to.
ORVO_KERNEL_EXPORT ORVO_CLogFile& ORVO_GetConsoleLogFile();
