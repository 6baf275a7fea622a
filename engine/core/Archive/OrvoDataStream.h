#pragma once

#include <cstdint>
#include <cstdio>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoString.h"

// The one interface through which the engine reads (and, for plain files, writes) data:
// a whole file in memory, a file on disk, an entry of a pack or of a zip archive.
// Streams are shared through OrvoSharedPtr<OrvoDataStream> and never copied.
class ORVO_EXPORT OrvoDataStream {
public:
    ORVO_HEAP_OPERATORS

    OrvoDataStream() : m_nSize(0), m_bReady(false) {}
    virtual ~OrvoDataStream() {}

    OrvoDataStream(const OrvoDataStream&) = delete;
    OrvoDataStream& operator=(const OrvoDataStream&) = delete;

    virtual void* Buffer() { return nullptr; }
    virtual unsigned int Read(void* destination, unsigned int count) = 0;
    // Reads up to `largest` characters up to one of `delimiters` into `destination`, which holds
    // largest + 1 bytes; returns the characters stored.
    virtual unsigned int ReadLine(char* destination, unsigned int largest, const char* delimiters) = 0;
    virtual OrvoString GetLine(bool trimAfter = true);
    virtual unsigned int Write(const void* source, unsigned int count) = 0;
    virtual unsigned int Skip(unsigned int count) = 0;
    virtual unsigned int SkipLine(const char* delimiters) = 0;
    virtual void Seek(int offset, unsigned int origin) = 0;
    virtual unsigned int Tell() const = 0;
    virtual bool Eof() const = 0;

    unsigned int Size() const { return m_nSize; }
    bool IsReady() const { return m_bReady; }
    // Reads size * count bytes; returns the number of whole elements read.
    unsigned int Read(void* destination, unsigned int elementSize, unsigned int count);

protected:
    friend class OrvoFile;
    unsigned int m_nSize;
    bool m_bReady;
};

typedef OrvoSharedPtr<OrvoDataStream> OrvoDataStreamPtr;

class ORVO_EXPORT OrvoMemoryStream : public OrvoDataStream {
public:
    OrvoMemoryStream();
    ~OrvoMemoryStream() override;

    using OrvoDataStream::Read;
    void* Buffer() override { return m_pData; }
    unsigned int Read(void* destination, unsigned int count) override;
    unsigned int ReadLine(char* destination, unsigned int largest, const char* delimiters) override;
    unsigned int Write(const void* source, unsigned int count) override;
    unsigned int Skip(unsigned int count) override;
    unsigned int SkipLine(const char* delimiters) override;
    void Seek(int offset, unsigned int origin) override;
    unsigned int Tell() const override { return m_nPosition; }
    bool Eof() const override { return m_nPosition >= m_nSize; }

protected:
    uint8_t* m_pData;
    unsigned int m_nPosition;

private:
    friend class OrvoFile;
    // Allocates the block the whole-file loaders write into; returns false when the block
    // cannot be had (the stream then stays empty).
    bool CreateData(unsigned int size);
    // Shortens the data to what a loader really produced.
    void TruncateData(unsigned int size);
};

// A memory stream that a writer fills: a write past the end lengthens it. What an exporter
// writes is collected here before any file is touched, so that a file is only ever replaced by
// a whole new one. A write the stream cannot take whole (the heap is exhausted, or the stream
// would pass 2 GiB) takes nothing and marks the stream cut.
class ORVO_EXPORT OrvoWriteStream : public OrvoMemoryStream {
public:
    unsigned int Write(const void* source, unsigned int count) override;
    // True once a write could not be taken whole: the stream does not hold what was written.
    bool IsCut() const { return m_bCut; }

private:
    bool grow(uint64_t size);

    unsigned int m_nCapacity = 0;
    bool m_bCut = false;
};

class ORVO_EXPORT OrvoFileStream : public OrvoDataStream {
public:
    enum MODE { MODE_READ = 0, MODE_WRITE = 1, MODE_APPEND = 2 };

    OrvoFileStream(const OrvoString& path, unsigned int mode);
    ~OrvoFileStream() override;

    using OrvoDataStream::Read;
    unsigned int Read(void* destination, unsigned int count) override;
    unsigned int ReadLine(char* destination, unsigned int largest, const char* delimiters) override;
    unsigned int Write(const void* source, unsigned int count) override;
    unsigned int Skip(unsigned int count) override;
    unsigned int SkipLine(const char* delimiters) override;
    void Seek(int offset, unsigned int origin) override;
    unsigned int Tell() const override;
    bool Eof() const override;

    bool IsOpen() const { return m_FileHandle != nullptr; }

private:
    FILE* m_FileHandle;
    unsigned int m_nMode;
};
