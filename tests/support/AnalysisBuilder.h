// Analysis records for tests: a test names the fields it is about, a few
// related ones to a call, and every other field stays as in a new analysis.
#pragma once

#include "data/LabData.h"

#include <QString>

#include <utility>

namespace orvo::test {

class AnalysisBuilder {
public:
    // An analysis known by its key, its Lab Reference ID and its client.
    AnalysisBuilder(const QString& labSampleID, const QString& labReferenceID, int clientID = 0)
    {
        m_data.LabSampleID = labSampleID;
        m_data.LabReferenceID = labReferenceID;
        m_data.ClientID = clientID;
    }

    // What was sampled, as the lists and the mail texts name it.
    AnalysisBuilder& Sample(const QString& projectID, const QString& sampleNumber, const QString& matrix = QString())
    {
        m_data.ProjectID = projectID;
        m_data.SampleNumber = sampleNumber;
        m_data.Matrix = matrix;
        return *this;
    }

    // The parameter selection and when it was analysed (0: not yet).
    AnalysisBuilder& Analysed(const QString& parameters, TDateTime dateAnalysed = 0)
    {
        m_data.Parameters = parameters;
        m_data.DateAnalysed = dateAnalysed;
        return *this;
    }

    // The regulation and the criteria limit set the results are held against.
    AnalysisBuilder& Limits(int regID, int limitID)
    {
        m_data.RegID = regID;
        m_data.LimitID = limitID;
        return *this;
    }

    AnalysisBuilder& Container(double volume, const QString& volumeUnits = QString(),
                               const QString& container = QString(), const QString& preservative = QString())
    {
        m_data.ContainerVolume = volume;
        m_data.ContainerVolumeUnits = volumeUnits;
        m_data.Container = container;
        m_data.Preservative = preservative;
        return *this;
    }

    AnalysisBuilder& Arrival(double temperature, const QString& units = QString())
    {
        m_data.ArrivalTemperature = temperature;
        m_data.ArrivalTemperatureUnits = units;
        return *this;
    }

    operator TLabData() const& { return m_data; }
    operator TLabData() && { return std::move(m_data); }

private:
    TLabData m_data;
};

// One parameter's result as a lab reports it, detected unless told otherwise;
// limit, methods, EQL, MDL and descriptors empty.
inline SParameterResult ParameterResult(const QString& parameter, int parameterID, double concentration,
                                        const QString& units, bool detectable = true)
{
    SParameterResult result;
    result.Parameter = parameter;
    result.ParameterID = parameterID;
    result.Concentration = concentration;
    result.Units = units;
    result.Detectable = detectable;
    return result;
}

}  // namespace orvo::test
