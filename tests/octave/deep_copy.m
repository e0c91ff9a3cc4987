function c = deep_copy(x)
  % DEEP_COPY  A copy of x that shares no data with it, so that a module writing into x's data
  % in place cannot reach the copy (a plain assignment would share the data).
  if isstruct(x)
    c = x;
    for k = 1:numel(x)
      for f = fieldnames(x)'
        c(k).(f{1}) = deep_copy(x(k).(f{1}));
      end
    end
  elseif iscell(x)
    c = cellfun(@deep_copy, x, 'UniformOutput', false);
  elseif (isnumeric(x) || islogical(x)) && !isempty(x)
    c = x;
    c(1) = x(1);  % assigning an element gives c data of its own
  else
    c = x;
  end
end
