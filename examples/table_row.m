function table_row(label, values, theory, format)
  % TABLE_ROW  One row of the demonstration's table: the label, one value per run, then (when
  % THEORY is given) the theory and each run's ratio to it.
  fprintf('%-40s', label);
  fprintf([' ', format], values);
  if ~isempty(theory)
    fprintf(' %17.5g  ', theory);
    fprintf(' %7.4f', values / theory);
  end
  fprintf('\n');
end
