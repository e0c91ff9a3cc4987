function dof = node_dofs(count, per_node, fixed)
  % NODE_DOFS  Numbers PER_NODE degrees of freedom at each of COUNT nodes, node after node and
  % component after component within a node (the order of the element calls), leaving out the
  % fixed ones. FIXED is either a logical vector of COUNT entries (every component of a node
  % fixed) or a COUNT-by-PER_NODE logical array (one entry per component). DOF has the fields:
  %   count  number D of degrees of freedom
  %   table  PER_NODE-by-COUNT int32: column i holds the 0-based DOF numbers of node i (0-based
  %          row i-1 of the model), -1 where a component is fixed
  %   graph  the inputs that follow G in velmat('dofGraph', G, dof.graph{:}): D, the slot
  %          counts, the slot starts and the table
  % The DOFs of an element with 0-based node rows c are t(:) with t = dof.table(:, double(c) + 1).
  if nargin < 3 || isempty(fixed)
    fixed = false(count, 1);
  end
  fixed = logical(fixed);
  if isvector(fixed) && numel(fixed) == count
    fixed = repmat(fixed(:), 1, per_node);
  elseif ~isequal(size(fixed), [count, per_node])
    error('node_dofs: fixed has %d-by-%d entries; expected %d or %d-by-%d.', size(fixed, 1), ...
          size(fixed, 2), count, count, per_node);
  end
  free = ~fixed';
  table = -ones(per_node, count);
  table(free) = 0:nnz(free) - 1;
  dof.count = nnz(free);
  dof.table = int32(table);
  dof.graph = {dof.count, int32(per_node * ones(count, 1)), int32(per_node * (0:count - 1)'), ...
               dof.table(:)};
end
