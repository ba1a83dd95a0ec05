#pragma once

#include "common/errors.h"

#include <QList>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

// Families of measurement units and the conversion types within them. Every
// type converts a value to and from its family's common unit, so any value can
// be converted between two types of one family.

// Identifiers, handed out from 1 in registration order; 0 means none.
using TConvFamily = uint16_t;
using TConvType = uint16_t;
using TConvFamilyArray = QList<TConvFamily>;
using TConvTypeArray = QList<TConvType>;
using TConversionProc = double (*)(double);

// Raised by the registry and by the date conversions.
class EConversionError : public QuillmarError
{
public:
    using QuillmarError::QuillmarError;
};

// Raised when a factor type is registered with a factor of zero.
class EZeroDivide : public QuillmarError
{
public:
    using QuillmarError::QuillmarError;
};

class TConvFamilyInfo
{
public:
    TConvFamilyInfo(TConvFamily family, QString description) : FConvFamily(family), FDescription(std::move(description))
    {
    }
    TConvFamily ConvFamily() const { return FConvFamily; }
    const QString &Description() const { return FDescription; }

private:
    TConvFamily FConvFamily;
    QString FDescription;
};

class TConvTypeInfo
{
public:
    TConvTypeInfo(TConvFamily family, QString description) : FConvFamily(family), FDescription(std::move(description))
    {
    }
    virtual ~TConvTypeInfo() = default;
    TConvTypeInfo(const TConvTypeInfo &) = delete;
    TConvTypeInfo &operator=(const TConvTypeInfo &) = delete;

    TConvFamily ConvFamily() const { return FConvFamily; }
    TConvType ConvType() const { return FConvType; }
    const QString &Description() const { return FDescription; }

    // A value of this type in the family's common unit, and back.
    virtual double ToCommon(double AValue) const = 0;
    virtual double FromCommon(double AValue) const = 0;

private:
    friend class ConvRegistry;
    TConvFamily FConvFamily;
    TConvType FConvType = 0;
    QString FDescription;
};

// One unit of this type is FFactor common units.
class TConvTypeFactor : public TConvTypeInfo
{
public:
    TConvTypeFactor(TConvFamily family, QString description, double factor)
        : TConvTypeInfo(family, std::move(description)), FFactor(factor)
    {
    }
    double Factor() const { return FFactor; }
    double ToCommon(double AValue) const override { return AValue * FFactor; }
    double FromCommon(double AValue) const override { return AValue / FFactor; }

private:
    double FFactor;
};

// Conversions that are not a plain factor (temperatures, calendar dates).
class TConvTypeProcs : public TConvTypeInfo
{
public:
    TConvTypeProcs(TConvFamily family, QString description, TConversionProc toCommon, TConversionProc fromCommon)
        : TConvTypeInfo(family, std::move(description)), FToCommonProc(toCommon), FFromCommonProc(fromCommon)
    {
    }
    double ToCommon(double AValue) const override { return FToCommonProc(AValue); }
    double FromCommon(double AValue) const override { return FFromCommonProc(AValue); }

private:
    TConversionProc FToCommonProc;
    TConversionProc FFromCommonProc;
};

// A reader-writer lock that a thread may take again while it holds it: read
// inside read, write inside write, and read inside write. A thread that already
// reads never waits, even behind a queued writer, so nested reads cannot
// deadlock. Upgrading a read lock to a write lock is not supported.
class ReentrantReadWriteLock
{
public:
    void lockForRead();
    void unlockRead();
    void lockForWrite();
    void unlockWrite();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread::id m_writer;
    int m_writeDepth = 0;
    int m_waitingWriters = 0;
    std::unordered_map<std::thread::id, int> m_readers;
};

// The process-wide registry. Start-up fills it with the standard set; the
// family list and the type list each have their own lock, taken in that order.
class ConvRegistry
{
public:
    static ConvRegistry &instance();

    TConvFamily AddConvFamily(const QString &description);
    TConvType AddConvTypeFactor(TConvFamily family, const QString &description, double factor);
    TConvType AddConvTypeProcs(TConvFamily family, const QString &description, TConversionProc toCommon,
                               TConversionProc fromCommon);
    void RemoveConvFamily(TConvFamily family);

    double ConvertValue(double value, TConvType from, TConvType to) const;

    TConvFamilyArray ListConvFamilies() const;
    TConvTypeArray ListConvTypes(TConvFamily family) const;
    QString ConvTypeName(TConvType type) const;
    QString ConvFamilyName(TConvFamily family) const;

private:
    ConvRegistry() = default;
    ConvRegistry(const ConvRegistry &) = delete;
    ConvRegistry &operator=(const ConvRegistry &) = delete;

    // factor: null for a procedure type.
    TConvType registerType(std::unique_ptr<TConvTypeInfo> info, const double *factor);
    const TConvFamilyInfo *family(TConvFamily family) const;
    const TConvTypeInfo *type(TConvType type) const;

    mutable ReentrantReadWriteLock m_familyLock;
    mutable ReentrantReadWriteLock m_typeLock;
    // Indexed by identifier; slot 0 stays empty, a removed entry leaves its slot empty.
    std::vector<std::unique_ptr<TConvFamilyInfo>> m_families;
    std::vector<std::unique_ptr<TConvTypeInfo>> m_types;
    TConvFamily m_lastFamily = 0;
    TConvType m_lastType = 0;
};

// Registers the six standard families with their types, and the empty family
// "Sorry Not Valid1", once per process (start-up).
void registerStandardConversions();
// Removes every family the call above registered (program end).
void unregisterStandardConversions();

// The platform's date-time serial (days since 30 December 1899, the time of day
// as the fraction) and astronomical Julian Dates, days starting at noon.
double DateTimeToJulianDate(double dateTime);
double JulianDateToDateTime(double julianDate);
double DateTimeToModifiedJulianDate(double dateTime);
double ModifiedJulianDateToDateTime(double modifiedJulianDate);
