/*
 * Registers with the model when built and unregisters when destroyed, so the model must outlive
 * it.
 */
#include "modelsignals.h"

ModelSignals::ModelSignals(CipherModel &model, QObject *parent) : QObject(parent), m_model(model)
{
    m_model.SetListener(this);
}

ModelSignals::~ModelSignals()
{
    m_model.SetListener(nullptr);
}
