function c = value_copy(x)
  % A copy of x that shares no data with it (structure fields and cells copied one by one,
  % sparse matrices as their full values), to compare an argument of an in-place command before
  % and after the call: a plain assignment would share the data the command writes into.
  if isstruct(x)
    c = x;
    for k = 1:numel(x)
      for f = fieldnames(x)'
        c(k).(f{1}) = value_copy(x(k).(f{1}));
      end
    end
  elseif iscell(x)
    c = cellfun(@value_copy, x, 'UniformOutput', false);
  elseif issparse(x)
    c = full(x) + 0;
  elseif isnumeric(x)
    c = x + 0;
  else
    c = x;
  end
end
