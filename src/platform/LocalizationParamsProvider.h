#pragma once
#include <optional>
#include <string>

// Supplies the values of "{[NAME]}" parameters in localized texts.
class LocalizationParamsProvider {
 public:
  virtual ~LocalizationParamsProvider() = default;
  // None when this provider does not know the parameter.
  virtual std::optional<std::string> GetParameterValue(const std::string& paramName) = 0;
};
